// Hit records and hit lists.
#include "foundation/i_base_hitlist.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::int32_t kText = 20, kLine = 2, kPoint = 1, kPolygon = 6;

}  // namespace

void Thitrec::clear() {
    xy.clear();
    allhits.clear();
    closest = 0;
    hittype = 0;
    uid = -1;
    obType = 0;
    isNewVertex = false;
    isControl = false;
}

void Thitrec::assign(const Thitrec& source) {
    tag = source.tag;
    x = source.x;
    y = source.y;
    u = source.u;
    hittype = source.hittype;
    vertex = source.vertex;
    loop = source.loop;
    index = source.index;
    uid = source.uid;
    obType = source.obType;
    closest = source.closest;
    isControl = source.isControl;
    isNewVertex = source.isNewVertex;
    xy = source.xy;
    allhits = source.allhits;
}

// Vertex, ring and index are not compared, so two hits on different vertices of one object count
// as the same when hittype agrees.
bool Thitrec::isSame(const Thitrec& source) const {
    return hittype == source.hittype && uid == source.uid && obType == source.obType;
}

ThitList::~ThitList() { clear(); }

Thitrec* ThitList::getitem(int index) const { return index >= 0 && index < getcount() ? a[index] : nullptr; }

int ThitList::IndexOf(std::int32_t uid) const {
    const auto found = std::find_if(a.begin(), a.end(), [uid](const Thitrec* h) { return h->uid == uid; });
    return found == a.end() ? -1 : static_cast<int>(found - a.begin());
}

bool ThitList::inList(std::int32_t index) const {
    return std::any_of(a.begin(), a.end(), [index](const Thitrec* h) { return h->index == index; });
}

int ThitList::add() {
    owns = true;
    a.push_back(new Thitrec());
    return getcount() - 1;
}

int ThitList::add(Thitrec* h) {
    if (!h) return -1;
    a.push_back(h);
    return getcount() - 1;
}

void ThitList::Delete(int index) {
    if (index < 0 || index >= getcount()) return;
    if (owns) delete a[index];
    a.erase(a.begin() + index);
}

void ThitList::clear() {
    if (owns)
        for (Thitrec* h : a) delete h;
    a.clear();
    // The emptied list is neutral again: what is added next decides whether it owns its records or
    // holds them by reference.
    owns = false;
}

void ThitList::clearAllButFirst(bool chooseSecond) {
    if (a.empty()) return;
    // The pointers change places, not the contents, so the freeing below takes the former first
    // record along with the rest.
    if (chooseSecond && a.size() >= 2) std::swap(a[0], a[1]);
    if (owns)
        for (auto h = a.begin() + 1; h != a.end(); ++h) delete *h;
    a.resize(1);
}

void ThitList::append(ThitList& source, bool clearSource) {
    if (source.a.empty() || (clearSource && &source == this)) return;
    const std::vector<Thitrec*> records = source.a;  // a copy, so that a list may append itself
    owns = true;
    if (clearSource) {
        a.insert(a.end(), records.begin(), records.end());
        // Ownership is given up before the clear; otherwise clear would free the records that this
        // list now holds.
        source.owns = false;
        source.clear();
        return;
    }
    for (const Thitrec* h : records) {
        auto* copy = new Thitrec();
        copy->assign(*h);
        a.push_back(copy);
    }
}

void ThitList::assign(ThitList& source, bool clearSource) {
    if (&source == this) return;
    // Clearing first frees the records this list owns, which is why assigning a list to itself has
    // to return above.
    clear();
    append(source, clearSource);
}

bool ThitList::IncludesObType(std::int32_t obType) const {
    return std::any_of(a.begin(), a.end(), [obType](const Thitrec* h) { return h->obType == obType; });
}

void ThitList::PurgeAllBut(std::int32_t obType) {
    // From the end, because Delete moves the later records down; the positions still to be visited
    // stay valid.
    for (int i = getcount() - 1; i >= 0; --i)
        if (a[i]->obType != obType) Delete(i);
}

void ThitList::PurgeAllButCommonest() {
    const auto countOf = [this](std::int32_t obType) {
        return std::count_if(a.begin(), a.end(), [obType](const Thitrec* h) { return h->obType == obType; });
    };
    std::int32_t winner = kText;
    auto most = countOf(kText);
    for (std::int32_t challenger : std::array{kLine, kPoint, kPolygon}) {
        const auto n = countOf(challenger);
        // With >= the later challenger wins a tie. Counts of 2 texts, 3 lines, 3 points and 1
        // polygon make line the winner, then point, and polygon fails. With none of the four
        // present the counts are 0, polygon wins and the purge empties the list.
        if (n >= most) winner = challenger, most = n;
    }
    PurgeAllBut(winner);
}
