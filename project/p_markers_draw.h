#pragma once
// The map's markers drawn on a view: each marker's pin at its first point, in the colour its
// "colour" value names, with its text (caption, else its 1-based number) at 2.1 mm through
// the renderer's point-symbol renderer on the view's canvas. Drawing them all passes each
// text through the project's tokens at the marker; drawing one shows the text as it stands.
class Tmarkers;
class Tview;

void drawMarkers(const Tmarkers& markers, Tview& view);
void drawMarker(const Tmarkers& markers, Tview& view, int index);
