#pragma once
// What GDAL's ogrinfo shows of the features of a dataset (-al -q), read back for the checker
// sweeps: each feature's layer, fields and the coordinates of its geometry.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/checker_run.h"

using Tags = std::map<std::string, std::string>;

struct OgrFeature {
    std::string layer;
    Tags fields;
    std::vector<double> coordinates;  // of the geometry, in the order written
};

inline std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> numbers;
    for (std::size_t at = text.find_first_of("-0123456789"); at != std::string::npos;
         at = text.find_first_of("-0123456789", at)) {
        std::size_t used = 0;
        numbers.push_back(std::stod(text.substr(at), &used));
        at += used;
    }
    return numbers;
}

// "OGRFeature(layer):n" opens a feature, "  name (Type) = value" is a field, an indented
// upper-case word with a bracket a geometry.
// The options go before the others ("--config GDAL_SKIP LIBKML" to choose the driver).
inline std::vector<OgrFeature> ogrinfoFeatures(const std::string& file, std::vector<std::string> options = {}) {
    options.insert(options.end(), {"-ro", "-al", "-q", file});
    std::string output;
    EXPECT_TRUE(plat::testing::runChecker("ogrinfo", options, output)) << output;
    std::vector<OgrFeature> features;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("OGRFeature(", 0) == 0) {
            features.push_back({line.substr(11, line.find(')') - 11), {}, {}});
            continue;
        }
        if (features.empty() || line.rfind("  ", 0) != 0 || line.rfind("  Style = ", 0) == 0) continue;
        const std::size_t type = line.find(" ("), equals = line.find(") = ");
        if (type != std::string::npos && equals != std::string::npos)
            features.back().fields[line.substr(2, type - 2)] = line.substr(equals + 4);
        else if (line.size() > 2 && std::isupper(static_cast<unsigned char>(line[2])) && line.find('(') != std::string::npos)
            features.back().coordinates = numbersIn(line.substr(line.find('(')));
    }
    return features;
}

inline std::vector<OgrFeature> inLayer(const std::vector<OgrFeature>& features, const std::string& layer) {
    std::vector<OgrFeature> chosen;
    for (const OgrFeature& f : features)
        if (f.layer == layer) chosen.push_back(f);
    return chosen;
}
