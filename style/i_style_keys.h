#pragma once
// The key tables of the style parts: one row per property key of a part (or of the resolved
// style's general keys), and that row alone says everything about the key:
// - its key text and its value type (the code PropertyType answers),
// - its field: what clear sets, how a value text is read (the part's setProperty), and how
//   the value is given back as text (getProperty, read back to the same value),
// - and how the property schema (defProp) shows the initial value as the key's default:
//   not at all, as a number, with six decimals, as a colour name, or as a given text.
// A table also routes the dotted keys of its sub-parts (by their head, "hatch", "right", or
// a head and its first sub-key, "right.effect") and may hand its other plain keys to one
// sub-part (a fancy line's base line, a caption's text). A route that shows no defaults
// (a caption's arrow and symbol) hides the defaults of every key below it.
//
// A row without a field is a key nothing reads, kept for its default and its type.
// The program never changes a table after it is made; tests may add a row and remove it.
#include <climits>
#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_types.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"

// The value types of keys, the codes of PropertyType (column field-type codes).
namespace keyType {
constexpr int text = 1, integer = 3, yesNo = 5, number = 6, colour = 51;
}

// The texts of values: numbers with the point, shortest form that reads back the same.
namespace keyText {
std::string number(double value);
std::string sixDecimals(double value);
std::string yesNo(bool value);
// The colour's name (or number) and its tint: "black:100", "-1:30".
std::string colour(TColor colour, int tint);
}  // namespace keyText

// How the schema shows a key's initial value as its default.
enum class Tform {
    hidden,    // no default
    plain,     // numbers as short as they read back, colours as their number
    six,       // numbers with six decimals
    name,      // colours by name
    nameTint,  // colours by name with the tint, "black:100"
};

struct Tshow {
    Tform form = Tform::hidden;
    const char* text = nullptr;                    // this text instead of the initial value
    std::string (*byType)(int obType) = nullptr;   // a text by the style's object type
    Tshow(Tform f) : form(f) {}
    Tshow(const char* t) : form(Tform::plain), text(t) {}
    Tshow(std::string (*f)(int obType)) : form(Tform::plain), byType(f) {}
};

// An initial value: a constant, or read from the style manager (a standard value) when clear runs.
template <class T>
struct Tinit {
    std::function<T()> get;
    template <class U>
        requires std::convertible_to<U, T>
    Tinit(U value) : get([v = T(value)] { return v; }) {}
    template <class F>
        requires(!std::convertible_to<F, T> && std::is_invocable_r_v<T, F, const TstyleMan&>)
    Tinit(F made) : get([made] { return std::invoke(made, static_cast<const TstyleMan&>(*styleman)); }) {}
};

// What a row does with the part's value.
template <class P>
struct Tfield {
    std::function<void(P&)> reset;                      // sets the initial value
    std::function<void(P&, const std::string&)> parse;  // reads a value text
    std::function<std::string(const P&)> text;         // the value as text
    std::function<std::string(Tform)> initial;          // the initial value in a form
    bool number = false;                                // a number value (stored with six decimals)
};

template <class P>
struct Tprop {
    std::string key;
    int type;
    Tfield<P> field;  // empty: a key nothing reads
    Tshow show;

    // The schema gives a default for the key.
    bool shown() const { return show.text || show.byType || (show.form != Tform::hidden && field.initial); }
};

class TkeyTable;

// A full key path of the schema, with its row's facts.
struct TkeyPath {
    std::string path;
    std::string key;  // the row's key
    int type;
    bool holdsValue;  // the row has a field
    bool hasDefault;  // defProp gives a default
    const TkeyTable* table;  // the row's table
};

// The schema's view of a table, whatever the part.
class TkeyTable {
public:
    virtual ~TkeyTable() = default;
    // The default text of a key below the part; empty for none. startType, when given, is
    // the default of "type" (a sub-part made as no line).
    virtual std::string defaultText(const std::string& key, int obType, const char* startType) const = 0;
    // The type of the row with that key here or below; -1 when no row has it.
    virtual int typeOf(const std::string& key) const = 0;
    // Every key path below the part, each after prefix.
    virtual void list(const std::string& prefix, bool shown, const char* startType,
                      std::vector<TkeyPath>& out) const = 0;
};

// The sub-part a dotted key's head leads to.
template <class P>
struct Troute {
    std::string head;  // "right.effect": head "right" and a rest beginning "effect."
    std::function<void(P&, const std::string& rest, const std::string& value)> parse;
    std::function<std::string(const P&, const std::string& rest)> text;
    std::function<void(P&)> drop;   // frees the sub-part
    std::function<void(P&)> clear;  // clears the sub-part if there is one, and starts it again
    std::function<const TkeyTable&()> keys;
    bool shown = true;              // the schema shows the defaults below it
    const char* startType = nullptr;  // the "type" a new sub-part is given
};

template <class P>
class TpropTable : public TkeyTable {
public:
    std::vector<Tprop<P>> rows;
    std::vector<Troute<P>> routes;
    std::optional<Troute<P>> plain;  // takes the plain keys no row reads
    bool unroutedHeadIsPlain = false;  // a dotted key of no route is read as its rest

    explicit TpropTable(std::vector<Tprop<P>> rows_, std::vector<Troute<P>> routes_ = {},
                        std::optional<Troute<P>> plain_ = {}, bool unroutedHeadIsPlain_ = false)
        : rows(std::move(rows_)), routes(std::move(routes_)), plain(std::move(plain_)),
          unroutedHeadIsPlain(unroutedHeadIsPlain_) {}

    const Tprop<P>* row(const std::string& key) const {
        for (const Tprop<P>& r : rows)
            if (r.key == key) return &r;
        return nullptr;
    }
    // Every row's initial value.
    void reset(P& part) const {
        for (const Tprop<P>& r : rows)
            if (r.field.reset) r.field.reset(part);
    }
    void dropParts(P& part) const {
        forEachRoute([&part](const Troute<P>& route) { route.drop(part); });
    }
    void clearParts(P& part) const {
        forEachRoute([&part](const Troute<P>& route) { route.clear(part); });
    }
    // Reads the value of key into the part; false when nothing takes the key.
    bool set(P& part, const std::string& key, const std::string& value) const {
        std::string head, rest, subKey;
        if (!cutStyleKey(key, head, rest)) return setPlain(part, key, value);
        if (const Troute<P>* route = routeOf(head, rest, subKey)) {
            route->parse(part, subKey, value);
            return true;
        }
        return unroutedHeadIsPlain && setPlain(part, rest, value);
    }
    // The value of key as text; empty when nothing holds the key.
    std::string get(const P& part, const std::string& key) const {
        std::string head, rest, subKey;
        if (!cutStyleKey(key, head, rest)) return getPlain(part, key);
        if (const Troute<P>* route = routeOf(head, rest, subKey)) return route->text(part, subKey);
        return unroutedHeadIsPlain ? getPlain(part, rest) : std::string();
    }
    // Tests only: a row more, and its removal.
    void add(Tprop<P> r) { rows.push_back(std::move(r)); }
    void remove(const std::string& key) { std::erase_if(rows, [&key](const Tprop<P>& r) { return r.key == key; }); }

    std::string defaultText(const std::string& key, int obType, const char* startType) const override {
        std::string head, rest, subKey;
        if (cutStyleKey(key, head, rest)) {
            const Troute<P>* route = routeOf(head, rest, subKey);
            return route && route->shown ? route->keys().defaultText(subKey, obType, route->startType) : std::string();
        }
        if (const Tprop<P>* r = row(key)) {
            if (startType && key == "type") return startType;
            return shownDefault(*r, obType);
        }
        return plain && plain->shown ? plain->keys().defaultText(key, obType, nullptr) : std::string();
    }
    int typeOf(const std::string& key) const override {
        if (const Tprop<P>* r = row(key)) return r->type;
        int type = plain ? plain->keys().typeOf(key) : -1;
        for (std::size_t i = 0; type < 0 && i < routes.size(); ++i) type = routes[i].keys().typeOf(key);
        return type;
    }
    void list(const std::string& prefix, bool shown, const char* startType, std::vector<TkeyPath>& out) const override {
        for (const Tprop<P>& r : rows) {
            const bool hasDefault = shown && ((startType && r.key == "type") || r.shown());
            out.push_back({prefix + r.key, r.key, r.type, static_cast<bool>(r.field.parse), hasDefault, this});
        }
        if (plain) plain->keys().list(prefix, shown && plain->shown, nullptr, out);
        for (const Troute<P>& route : routes)
            route.keys().list(prefix + route.head + ".", shown && route.shown, route.startType, out);
    }

private:
    static std::string shownDefault(const Tprop<P>& r, int obType) {
        if (r.show.text) return r.show.text;
        if (r.show.byType) return r.show.byType(obType);
        return r.show.form == Tform::hidden || !r.field.initial ? std::string() : r.field.initial(r.show.form);
    }
    bool setPlain(P& part, const std::string& key, const std::string& value) const {
        if (const Tprop<P>* r = row(key); r && r->field.parse) {
            r->field.parse(part, value);
            return true;
        }
        if (!plain) return false;
        plain->parse(part, key, value);
        return true;
    }
    std::string getPlain(const P& part, const std::string& key) const {
        if (const Tprop<P>* r = row(key); r && r->field.text) return r->field.text(part);
        return plain ? plain->text(part, key) : std::string();
    }
    // The route of a dotted key's head and rest, and the key it gives its sub-part.
    const Troute<P>* routeOf(const std::string& head, const std::string& rest, std::string& subKey) const {
        for (const Troute<P>& route : routes) {
            const std::size_t point = route.head.find('.');
            if (point == std::string::npos) {
                if (head != route.head) continue;
                subKey = rest;
                return &route;
            }
            std::string innerHead;
            if (head != route.head.substr(0, point) || !rest.starts_with(route.head.substr(point + 1) + ".")) continue;
            cutStyleKey(rest, innerHead, subKey);
            return &route;
        }
        return nullptr;
    }
    template <class F>
    void forEachRoute(F f) const {
        for (const Troute<P>& route : routes) f(route);
        if (plain) f(*plain);
    }
};

// The table of each part, made on first use.
template <class P>
TpropTable<P>& propsOf();
template <> TpropTable<Tstyledef>& propsOf<Tstyledef>();
template <> TpropTable<TLineData>& propsOf<TLineData>();
template <> TpropTable<TeffectData>& propsOf<TeffectData>();
template <> TpropTable<TlineEndData>& propsOf<TlineEndData>();
template <> TpropTable<TSymbolData>& propsOf<TSymbolData>();
template <> TpropTable<TFancyLineData>& propsOf<TFancyLineData>();
template <> TpropTable<TFillData>& propsOf<TFillData>();
template <> TpropTable<TFontData>& propsOf<TFontData>();
template <> TpropTable<TpanelData>& propsOf<TpanelData>();
template <> TpropTable<TarrowData>& propsOf<TarrowData>();
template <> TpropTable<TcaptionData>& propsOf<TcaptionData>();

// --- fields ---
namespace keyField {

template <class P>
Tfield<P> number(double P::*m, Tinit<double> init) {
    return {[m, init](P& p) { p.*m = init.get(); },
            [m](P& p, const std::string& v) { p.*m = Tos::StrToDoubleUK(v); },
            [m](const P& p) { return keyText::number(p.*m); },
            [init](Tform f) {
                return f == Tform::six ? keyText::sixDecimals(init.get()) : keyText::number(init.get());
            },
            true};
}

// A length: a value at or below (orBelow), or below, floor reads as replacement.
template <class P>
Tfield<P> length(double P::*m, Tinit<double> init, double floor, bool orBelow, double replacement) {
    Tfield<P> field = number(m, std::move(init));
    field.parse = [m, floor, orBelow, replacement](P& p, const std::string& v) {
        const double d = Tos::StrToDoubleUK(v);
        p.*m = (orBelow ? d <= floor : d < floor) ? replacement : d;
    };
    return field;
}

// A number that only a positive value changes.
template <class P>
Tfield<P> positive(double P::*m, Tinit<double> init) {
    Tfield<P> field = number(m, std::move(init));
    field.parse = [m](P& p, const std::string& v) {
        if (const double d = Tos::StrToDoubleUK(v); d > 0) p.*m = d;
    };
    return field;
}

// A whole number, rounded halves to even; 0, as for an unreadable number, beyond the range of int.
inline int wholeNumber(double value) { return std::fabs(value) <= INT_MAX ? roundEven(value) : 0; }

template <class P>
Tfield<P> integer(int P::*m, Tinit<int> init) {
    return {[m, init](P& p) { p.*m = init.get(); },
            [m](P& p, const std::string& v) { p.*m = wholeNumber(Tos::StrToDoubleUK(v)); },
            [m](const P& p) { return std::to_string(p.*m); },
            [init](Tform f) {
                return f == Tform::six ? keyText::sixDecimals(init.get()) : std::to_string(init.get());
            }};
}

// "yes", "true", "1", "y" or "t" in any letter case.
template <class P>
Tfield<P> yesNo(bool P::*m, bool init) {
    return {[m, init](P& p) { p.*m = init; },
            [m](P& p, const std::string& v) { p.*m = Tos::StrAsBool(v); },
            [m](const P& p) { return keyText::yesNo(p.*m); },
            [init](Tform) { return keyText::yesNo(init); }};
}

template <class P>
Tfield<P> text(std::string P::*m, Tinit<std::string> init) {
    return {[m, init](P& p) { p.*m = init.get(); },
            [m](P& p, const std::string& v) { p.*m = v; },
            [m](const P& p) { return p.*m; },
            [init](Tform) { return init.get(); }};
}

// A colour text read into the colour and its tint, kept apart; a new colour's tint is 100.
template <class P>
Tfield<P> colour(TColor P::*c, int P::*tint, Tinit<TColor> init) {
    return {[c, tint, init](P& p) {
                p.*c = init.get();
                p.*tint = 100;
            },
            [c, tint](P& p, const std::string& v) { styleman->colourFromName(v, p.*c, p.*tint); },
            [c, tint](const P& p) { return keyText::colour(p.*c, p.*tint); },
            [init](Tform f) {
                const TColor value = init.get();
                if (f == Tform::plain) return std::to_string(value);
                const std::string name = styleman->colourNameFromRGB(value);
                return f == Tform::nameTint ? name + ":100" : name;
            }};
}

// A code of one of the manager's keyword tables.
using TcodeOf = int (TstyleMan::*)(const std::string&) const;
using TnameOf = std::string (TstyleMan::*)(int) const;
template <class P>
Tfield<P> keyword(int P::*m, TcodeOf code, TnameOf name, Tinit<int> init) {
    return {[m, init](P& p) { p.*m = init.get(); },
            [m, code](P& p, const std::string& v) { p.*m = ((*styleman).*code)(v); },
            [m, name](const P& p) { return ((*styleman).*name)(p.*m); },
            [name, init](Tform) { return ((*styleman).*name)(init.get()); }};
}

}  // namespace keyField

// --- routes ---
namespace keyRoute {

template <class P>
Tstyledef* ownerOf(P& part) {
    if constexpr (std::is_same_v<P, Tstyledef>)
        return &part;
    else
        return part.fsd;
}

// The sub-part in member, made for the part's style on its first key. after runs after each key.
template <class P, class S>
Troute<P> part(std::string head, std::unique_ptr<S> P::*m, bool shown = true, const char* startType = nullptr,
               std::type_identity_t<std::function<void(P&)>> after = {}) {
    Troute<P> route;
    route.head = std::move(head);
    route.parse = [m, startType, after](P& p, const std::string& rest, const std::string& value) {
        const bool made = !(p.*m);
        S& sub = subPart(p.*m, ownerOf(p));
        if (made && startType) sub.setProperty("type", startType);
        sub.setProperty(rest, value);
        if (after) after(p);
    };
    route.text = [m](const P& p, const std::string& rest) { return p.*m ? (p.*m)->getProperty(rest) : std::string(); };
    route.drop = [m](P& p) { (p.*m).reset(); };
    route.clear = [m, startType](P& p) {
        if (!(p.*m)) return;
        (p.*m)->clear();
        if (startType) (p.*m)->setProperty("type", startType);
    };
    route.keys = []() -> const TkeyTable& { return propsOf<S>(); };
    route.shown = shown;
    route.startType = startType;
    return route;
}

}  // namespace keyRoute
