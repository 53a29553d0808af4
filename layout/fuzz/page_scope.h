#pragma once
// For the furniture manager's fuzz targets: a project of its own with its map and page, the
// manager bound to it and raised by it, the project the open one while the scope lives.
#include <string>

#include "layout/p_furniture.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

struct TpageScope {
    TpageScope() : map(&own), root(&own) {
        project = &own;
        root.setType(TpageItem::page);
        own.page = &root;
        own.onNeedFurniture = [this](TObject* sender) { manager.doNeedFurniture(sender); };
        own.onSaveFurniture = [this](TStringList& list) { manager.doSaveFurniture(list); };
        manager.proj = &own;
    }
    ~TpageScope() {
        own.page = nullptr;
        own.mapBox = nullptr;
        project = nullptr;
    }
    TpageScope(const TpageScope&) = delete;
    TpageScope& operator=(const TpageScope&) = delete;

    Tfurniture manager;
    Tproject own;
    Tmap map;
    TpageItem root;
};
