// The Preferences pages' readers on any settings text: sections "preferences" (a project's
// list too), "units", "servers" and "rules" read through the pages' state. Each page shows a
// value of its vocabulary whatever was stored, reading writes nothing back but missing
// defaults, a plain server password is used and moved out of the file (every line of it),
// and the rule page stays within
// its offered rules for every column.
#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/fuzz_support.h"
#include "project/p_preferences.h"
#include "project/p_rules.h"
#include "settings_ui/p_generalState.h"
#include "settings_ui/p_liveOpts.h"
#include "settings_ui/p_liveRuleState.h"
#include "settings_ui/p_serverState.h"
#include "settings_ui/p_unitsState.h"
#include "vector/i_Dra_layer.h"

namespace {

// Runs the option pages over one shared ToptStore and checks what each of them shows. The entry
// point calls it twice, first with a null list and then with the lines of section "project", so
// both ways of building the store meet the same input.
void readOptionPages(Tpreferences& prefs, TStringList* prefer) {
    ToptStore store(prefs, prefer);
    const TcutCaptionState cut(store);
    fuzzCheck(cut.option() >= -1 && cut.option() <= TcutCaptionState::kFixed, "a cut caption option out of range");
    fuzzCheck(cut.editEnabled() == (cut.option() == TcutCaptionState::kFixed), "the fixed edit enabled wrongly");
    const TjoinCaptionState join(store);
    const auto& rules = TjoinCaptionState::rules();
    fuzzCheck(std::any_of(rules.begin(), rules.end(), [&](const auto& r) { return r.first == join.rule(); }),
              "a join caption rule not offered");
    const TjoinStyleState style(store);
    fuzzCheck(style.choice() == 12 || style.choice() == 13, "a join style not offered");
    for (int type : {6, 2, 1, 20}) {
        const TnewCaptionState captions(store, type);
        for (auto f : {TnewCaptionState::prefixSeparator, TnewCaptionState::suffixSeparator}) {
            // The index has to be a real row of separatorItems(), so a negative index, as for a
            // stored separator that matches no item, fails the check.
            const int i = captions.separatorIndex(f);
            fuzzCheck(i >= 0 && i < static_cast<int>(separatorItems().size()), "a separator not offered");
        }
    }
    const TislandState islands(store);
    fuzzCheck(islands.choice() >= 0 && islands.choice() <= 2, "an island choice out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 8192, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TQVini store(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    Tpreferences prefs(store);
    readOptionPages(prefs, nullptr);
    TStringList prefer;
    store.ReadSectionValues("project", prefer);
    readOptionPages(prefs, &prefer);
    TgeneralState general(prefs, {});
    // Reads as an implication: a file name is demanded only when the page shows specifiedProject,
    // and any other start passes whatever the file is.
    fuzzCheck(general.start() != TgeneralState::specifiedProject || !general.startFile().empty(),
              "a specified start project without its file");

    Tunits global;
    TunitsRec rec;
    rec.loadFromIni(store, "units");
    TunitsState units(global);
    units.setUnits(&rec, false);
    // Rows marked decimals are passed over. For the others a negative itemIndex would mean that
    // the record holds a unit the page has no item for.
    for (int row = 0; row < static_cast<int>(unitsRows().size()); ++row)
        if (!unitsRows()[static_cast<std::size_t>(row)].decimals)
            fuzzCheck(units.itemIndex(row) >= 0, "a unit not offered kept in the record");

    TserverState servers(store);
    servers.load();
    // Read after load(), so the check sees what load() left behind. A password line may stay only
    // if its value is not empty and is the one the page uses; a leftover line with an empty value
    // fails.
    const std::string plain = store.readString("servers", "mysql password", "");
    fuzzCheck(Tos::IndexOfKey(store.getSection("servers"), "mysql password") < 0 ||
                  (!plain.empty() && servers.value(TserverState::myPassword) == plain),
              "a plain password left in the settings");

    TliveRules set;
    set.Load(store);
    TgobArray layer;
    // One column per type, named after it: c1, c3, c5, c6 and c11.
    for (int type : {1, 3, 5, 6, 11}) layer.addColumn("c" + std::to_string(type), "", type);
    for (int op : {1, 2, 4, 5, 6}) {
        TliveRuleState page(op, global);
        // The layer and the rule set are handed over before reenter(), so the columns walked below
        // are those of this layer.
        page.setLive(&layer, &set);
        page.reenter();
        for (int c = 0; c < static_cast<int>(page.columns().size()); ++c) {
            page.chooseColumn(c);
            // Fetched again after each chooseColumn, because the shown rule must belong to the
            // offer for that very column.
            const auto& offered = page.offered();
            fuzzCheck(std::find(offered.begin(), offered.end(), page.rule()) != offered.end(), "a rule not offered shown");
        }
    }
    return 0;
}
