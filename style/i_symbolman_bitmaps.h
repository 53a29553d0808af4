#pragma once
// The decoding of style-set images into pictures, for the symbols that the widget-free
// tier looks up: the program installs it into the manager's symbol manager at start-up.
class TsymbolMan;

void installImageDecoder(TsymbolMan& man);
