#pragma once
// MapInfo tables (.tab) through GDAL's OGR C interface, the library opened by name at run
// time ("libgdal.so.32", Debian package libgdal32) and bound function by function.
// TogrLibrary is present only when the library loads, every function is found and its
// "MapInfo File" driver exists; without it .tab files are not available and nothing else
// changes. The library stays loaded until the process ends.
//
// TogrTab reads the first layer of a table: points (texts, by their LABEL style, with its
// anchor as justification), lines, polygons and their multi forms, the coordinate system
// as MapInfo clause text and the fields with their types. Through OGR, arcs, rectangles and
// ellipses arrive as lines and polygons, and logical fields as one-character text.
//
// Writing goes to a table of temporary names beside the target (.tab, .dat, .map, .id,
// .ind), renamed over the target's files together at finish; target files the new table
// lacks are removed. Texts are written in Windows-1252 ("WindowsLatin1").
#include <memory>
#include <string>
#include <vector>

#include "exchange/i_mapinfo.h"
#include "foundation/i_base_library.h"

class TogrLibrary {
public:
    static constexpr const char* libraryName = "libgdal.so.32";

    explicit TogrLibrary(const std::string& library = libraryName);
    TogrLibrary(const TogrLibrary&) = delete;
    TogrLibrary& operator=(const TogrLibrary&) = delete;

    bool present() const { return driver != nullptr; }

    using H = void*;
    TlibraryFunction<void()> AllRegister{{"GDALAllRegister"}};
    TlibraryFunction<H(const char*)> GetDriverByName{{"GDALGetDriverByName"}};
    TlibraryFunction<H(const char*, unsigned, const char* const*, const char* const*, const char* const*)> OpenEx{
        {"GDALOpenEx"}};
    TlibraryFunction<void(H)> Close{{"GDALClose"}};
    TlibraryFunction<H(H, const char*, int, int, int, int, char**)> Create{{"GDALCreate"}};
    TlibraryFunction<H(H, int)> GetLayer{{"GDALDatasetGetLayer"}};
    TlibraryFunction<H(H, const char*, H, int, char**)> CreateLayer{{"GDALDatasetCreateLayer"}};
    TlibraryFunction<H(H)> L_GetSpatialRef{{"OGR_L_GetSpatialRef"}};
    TlibraryFunction<H(H)> L_GetLayerDefn{{"OGR_L_GetLayerDefn"}};
    TlibraryFunction<long long(H, int)> L_GetFeatureCount{{"OGR_L_GetFeatureCount"}};
    TlibraryFunction<H(H)> L_GetNextFeature{{"OGR_L_GetNextFeature"}};
    TlibraryFunction<int(H, H, int)> L_CreateField{{"OGR_L_CreateField"}};
    TlibraryFunction<int(H, H)> L_CreateFeature{{"OGR_L_CreateFeature"}};
    TlibraryFunction<int(H, char**)> SRS_ExportToMICoordSys{{"OSRExportToMICoordSys"}};
    TlibraryFunction<H(const char*)> SRS_New{{"OSRNewSpatialReference"}};
    TlibraryFunction<int(H, const char*)> SRS_ImportFromMICoordSys{{"OSRImportFromMICoordSys"}};
    TlibraryFunction<void(H)> SRS_Release{{"OSRRelease"}};
    TlibraryFunction<void(void*)> Free{{"VSIFree"}};
    TlibraryFunction<int(H)> FD_GetFieldCount{{"OGR_FD_GetFieldCount"}};
    TlibraryFunction<H(H, int)> FD_GetFieldDefn{{"OGR_FD_GetFieldDefn"}};
    TlibraryFunction<int(H)> Fld_GetType{{"OGR_Fld_GetType"}};
    TlibraryFunction<int(H)> Fld_GetSubType{{"OGR_Fld_GetSubType"}};
    TlibraryFunction<const char*(H)> Fld_GetNameRef{{"OGR_Fld_GetNameRef"}};
    TlibraryFunction<int(H)> Fld_GetWidth{{"OGR_Fld_GetWidth"}};
    TlibraryFunction<H(const char*, int)> Fld_Create{{"OGR_Fld_Create"}};
    TlibraryFunction<void(H, int)> Fld_SetWidth{{"OGR_Fld_SetWidth"}};
    TlibraryFunction<void(H)> Fld_Destroy{{"OGR_Fld_Destroy"}};
    TlibraryFunction<H(H)> F_Create{{"OGR_F_Create"}};
    TlibraryFunction<void(H)> F_Destroy{{"OGR_F_Destroy"}};
    TlibraryFunction<H(H)> F_GetGeometryRef{{"OGR_F_GetGeometryRef"}};
    TlibraryFunction<int(H, H)> F_SetGeometryDirectly{{"OGR_F_SetGeometryDirectly"}};
    TlibraryFunction<const char*(H)> F_GetStyleString{{"OGR_F_GetStyleString"}};
    TlibraryFunction<void(H, const char*)> F_SetStyleString{{"OGR_F_SetStyleString"}};
    TlibraryFunction<int(H, int)> F_IsFieldSetAndNotNull{{"OGR_F_IsFieldSetAndNotNull"}};
    TlibraryFunction<const char*(H, int)> F_GetFieldAsString{{"OGR_F_GetFieldAsString"}};
    TlibraryFunction<void(H, int, const char*)> F_SetFieldString{{"OGR_F_SetFieldString"}};
    TlibraryFunction<int(H)> G_GetGeometryType{{"OGR_G_GetGeometryType"}};
    TlibraryFunction<int(int)> GT_Flatten{{"OGR_GT_Flatten"}};
    TlibraryFunction<int(H)> G_GetGeometryCount{{"OGR_G_GetGeometryCount"}};
    TlibraryFunction<H(H, int)> G_GetGeometryRef{{"OGR_G_GetGeometryRef"}};
    TlibraryFunction<int(H)> G_GetPointCount{{"OGR_G_GetPointCount"}};
    TlibraryFunction<int(H, void*, int, void*, int, void*, int)> G_GetPoints{{"OGR_G_GetPoints"}};
    TlibraryFunction<H(int)> G_CreateGeometry{{"OGR_G_CreateGeometry"}};
    TlibraryFunction<void(H, double, double)> G_AddPoint_2D{{"OGR_G_AddPoint_2D"}};
    TlibraryFunction<int(H, H)> G_AddGeometryDirectly{{"OGR_G_AddGeometryDirectly"}};

    H driver = nullptr;  // the "MapInfo File" driver; none when the library is not present
};

class TogrTab : public TtabBackEnd {
public:
    explicit TogrTab(TogrLibrary& gdal) : gdal(gdal) {}
    ~TogrTab() override;
    TogrTab(const TogrTab&) = delete;
    TogrTab& operator=(const TogrTab&) = delete;

    bool open(const std::string& filename, std::string& error) override;
    const std::string& coordSys() const override { return coordText; }
    const std::vector<TtabField>& fields() const override { return fieldList; }
    int featureCount() const override { return records; }
    bool next(TtabFeature& feature) override;

    bool create(const std::string& filename, const std::string& coordSys, const boxrec& box,
                const std::vector<TtabField>& fields, std::string& error) override;
    bool write(const TtabFeature& feature, std::string& error) override;
    bool finish(std::string& error) override;

private:
    void close();
    // The temporaries of a save: removed, and the set's claim released.
    void dropTemporaries();
    void readGeometry(void* geometry, TtabFeature& feature) const;
    void appendPoints(void* geometry, TtabFeature& feature) const;
    void* geometryOf(const TtabFeature& feature) const;
    std::string tempName(const std::string& ext) const;

    TogrLibrary& gdal;
    void* dataset = nullptr;
    void* layer = nullptr;
    std::string coordText;
    std::vector<TtabField> fieldList;
    int records = 0;
    std::string target;
    // While a save runs: the claim of its .tab temporary, which stands for the whole set.
    int claim = -1;
};
