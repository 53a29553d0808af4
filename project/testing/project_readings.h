#pragma once
// Project files as an independent reader sees them: Python's configparser, one run for all
// the files, one line a file: the number of sections, the length of the live layer's data,
// the metadata's "word" ("-" without one) and the layers' first files in order of name; or
// "unreadable".
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/testing/kill_sweep.h"

inline std::vector<std::string> configParserReadings(const std::vector<std::filesystem::path>& files) {
    return pythonReadings(
        "import configparser, sys\n"
        "for f in sys.argv[1:]:\n"
        "    try:\n"
        "        p = configparser.ConfigParser(strict=False, interpolation=None)\n"
        "        p.read_string(open(f, encoding='utf-8').read())\n"
        "        names = sorted(v for s in p.sections() for k, v in p.items(s) if k == 'file 1')\n"
        "        print(len(p.sections()), len(p.get('live', 'data', fallback='')),\n"
        "              p.get('metadata', 'word', fallback='-'), ' '.join(names))\n"
        "    except Exception:\n"
        "        print('unreadable')\n",
        files);
}
