#pragma once
// Grid tile names: a file named as a tile of the British National Grid (TQ, TQ38, TQNE,
// TQ3580, TQ38NE, TQ35803, TQ3580NE, TQ358013, or eight digits of hundreds of metres east
// and north) lies on that tile. The tile forms are TukGridRef::getTileBox's; here a name
// of nine characters or more that starts with a letter is read by its first six, so that
// "TQ3580_colour" is the kilometre TQ3580. The pixel size is the tile's width over the
// image's; an image without a positive width is not placed.
#include <string>

// The tile box of a name without folder and extension.
bool tileNameBox(const std::string& name, double& x1, double& y1, double& x2, double& y2);
// The calibration of an image `width` pixels wide from the tile name of its file.
bool tileCalibration(const std::string& filename, int width, double& x1, double& y1, double& x2, double& y2,
                     double& mp);
// The same with the width from the BMP, TIFF or JPEG probe of the file's type.
bool OScalibration(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp);
