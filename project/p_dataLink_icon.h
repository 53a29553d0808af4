#pragma once
// The icon of a data link's table (getic): the desktop's small icon for files of the table's
// type, fetched once and kept by the link; none when the desktop has none.
namespace plat {
class Bitmap;
}
class TdataLink;

plat::Bitmap* getic(TdataLink& link);
