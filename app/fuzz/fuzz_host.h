/*
 * Answers the macro processor through TmacroHost without acting on anything: the commands raise
 * one shared counter, while the const queries give fixed answers or ones worked out from their
 * argument alone. No command alters a later answer, so the same macro text meets the same replies
 * in every run.
 */
#pragma once
// The fuzz targets' main window for the macro processor: it does nothing but count, so that
// every command of a macro text runs its whole way through the processor.
#include <string>
#include <vector>

#include "app/p_macro.h"

class TfuzzHost : public TmacroHost {
public:
    int calls = 0;
    void closeMainWindow() override { ++calls; }
    void selectTool(int) override { ++calls; }
    void loadProject(const std::string&) override { ++calls; }
    void clearProject() override { ++calls; }
    void bringToFront() override { ++calls; }
    std::string projectFileName() const override { return "p.geo"; }
    void saveProject(const std::string&) override { ++calls; }
    // Stays 3 even after addLayer or deleteLayer, which keeps it in step with findLayer, whose
    // highest index is 2.
    int layerCount() const override { return 3; }
    // The name's length picks the result, from -1 to 2: "roads" has 5 characters, 5 % 4 - 1 = 0,
    // while a name of 4 gives -1, the same as an empty one.
    int findLayer(const std::string& name) const override { return name.empty() ? -1 : static_cast<int>(name.size() % 4) - 1; }
    void addLayer(const std::vector<std::string>&) override { ++calls; }
    void applyLayerSettings(int, const TStringList&) override { ++calls; }
    void deleteLayer(int) override { ++calls; }
    void swapLayers(int, int) override { ++calls; }
    void toggleHidden(int) override { ++calls; }
    // Layer 0 alone says yes, so macros can reach both outcomes by their choice of layer.
    bool holdsVectorFiles(int layer) const override { return layer == 0; }
    void appendFilesToLiveLayer(int) override { ++calls; }
    void updateLayerPage() override { ++calls; }
    bool printerInstalled(const std::string& name) const override { return name == "Office"; }
    std::string currentPrinter() const override { return "Default"; }
    void setPrinter(const std::string&) override { ++calls; }
    void printPage(const std::string&) override { ++calls; }
    void printView(const std::string&) override { ++calls; }
    void saveViewImage(const std::string&, int) override { ++calls; }
    void viewInGoogleEarth(bool, const std::string&) override { ++calls; }
    void runUtility(int, const TStringList&) override { ++calls; }
};
