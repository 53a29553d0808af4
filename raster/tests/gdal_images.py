"""Images written with GDAL for the raster tests' fixture scripts."""
from osgeo import gdal

gdal.UseExceptions()
_mem = gdal.GetDriverByName("MEM")


def write(path, bands, data_type, driver="GTiff", options=(), colours=None):
    """Writes the bands (2-D arrays of one shape) to path through the driver; colours, a list of
    colour tuples, become the first band's colour table."""
    height, width = bands[0].shape
    image = _mem.Create("", width, height, len(bands), data_type)
    for i, band in enumerate(bands):
        image.GetRasterBand(i + 1).WriteArray(band)
    if colours:
        table = gdal.ColorTable()
        for i, colour in enumerate(colours):
            table.SetColorEntry(i, colour)
        image.GetRasterBand(1).SetRasterColorTable(table)
    gdal.GetDriverByName(driver).CreateCopy(path, image, options=list(options))
