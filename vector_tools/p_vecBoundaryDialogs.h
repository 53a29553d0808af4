#pragma once
// The dialogs that build and steer polygon boundaries, registered with the dispatcher at
// once: hierarchical boundaries, merging and colouring (TvecNodes), the interactive spaghetti
// (TvecSpag2) and the flood fill (TvecFlood).
void registerBoundaryDialogs();
