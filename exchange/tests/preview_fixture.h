#pragma once
// What the preview tests share: a services object whose add-on folder holds the raster
// tests' stand-in ECW decoder, a shown form, and the layers and drawings a preview opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "exchange/testing/preview_files.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/form.h"
#include "platform/testing/build_paths.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

class PreviewTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        os->addonDir = plat::testing::standinAddonDir();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 460, 360);
        form->show();
    }
    void TearDown() override {
        form.reset();
        finalizeEdit();
        FoundationTest::TearDown();
    }

    std::string path(const std::string& name) const { return (root / name).string(); }
    std::string file(const std::string& name, const std::string& bytes) const {
        writeFileBytes(root / name, bytes);
        return path(name);
    }
    // A sparse file of that size after the bytes, so large files cost no disk.
    std::string sized(const std::string& name, const std::string& bytes, std::uintmax_t size) const {
        const std::string p = file(name, bytes);
        std::filesystem::resize_file(p, size);
        return p;
    }

    // Twenty points and a square, with a text column NAME.
    static void fill(TgobArray& layer) {
        layer.getColumns().Add(1)->name = "NAME";
        for (int i = 0; i < 20; ++i) layer.addPoint(100 + i * 5, 200 + i * 3);
        layer.add(6, TpolyXyValues{{{100, 200}, {100, 260}, {195, 260}, {195, 200}, {100, 200}}});
        layer.updateBounds();
    }
    std::string twoColumnShapefile(const std::string& name = "two") const { return ::twoColumnShapefile(path(name)); }
    // A drawing of fill's objects, with a styles section in its settings when asked.
    std::string drawing(const std::string& name, bool withStyles) const {
        TgobArray layer;
        fill(layer);
        if (withStyles) {
            auto ini = std::make_unique<TQVini>();
            for (const char* line : {"20005.type=point", "20005.name=church", "10003.type=line", "10003.name=road",
                                     "7.type=polygon", "7.name=wood"})
                ini->getOrCreateSection("styles")->add(line);
            layer.setIni(std::move(ini));
        }
        TwriteDra writer;
        EXPECT_TRUE(writer.write(layer, path(name)));
        return path(name);
    }

    std::unique_ptr<plat::Form> form;
};
