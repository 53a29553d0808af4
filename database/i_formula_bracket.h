#pragma once
// The bracket evaluator of formulas: one object per bracket level. Items are fed in order
// (operand, operator, operand, ...); an item holding "(" opens an inner level, whose value,
// when its ")" arrives, becomes one operand of this level. Evaluation runs strictly left to
// right: there is no precedence between operators.
//
// - Numeric mode: operands are numbers in the user's format; "+", "-", "*", "/" and the
//   comparisons "=", "<", "<=", "<>", ">", ">=" (giving 1 or 0). An inner level's value is
//   rounded to six decimals before it is used. Functions: sin, cos, tan (degrees), arcsin,
//   arccos (degrees), sqr, sqrt, log, exp, serial (adds LinkMan's serial number).
// - Text mode: operands are joined by "+"; functions upper, lower, "sub,start,length" and
//   serial.
// - Levels nest at most maxDepth deep; an item that would open a deeper one, a ")" with no
//   level open, a text where a number is needed, a division by zero, a failing function
//   or a result that is no finite number leaves the evaluator invalid.
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class Tbracket : public TqvObject {
public:
    static constexpr int maxDepth = 256;

    // A level in numeric mode, or in text mode when isString.
    explicit Tbracket(bool textMode = false) : Tbracket(textMode, "", 0) {}
    ~Tbracket() override;
    Tbracket(const Tbracket&) = delete;
    Tbracket& operator=(const Tbracket&) = delete;

    // Feeds one item. An operand taken from a text or a column (operand) is never read as a
    // bracket, whatever it holds.
    void add(const std::string& s, bool operand = false);
    // The numeric value; valid tells whether there is one.
    double value();
    // The text value; valid tells whether there is one.
    std::string StrValue();

private:
    Tbracket(bool textMode, std::string function, int level);
    // Closes the open inner level, taking its value as one operand.
    void closeInner();

    // --- state, in declared order ---
    std::unique_ptr<Tbracket> b;  // the open inner level
    bool inBracket = false;
    TStringList items;

public:
    bool valid = true;  // the level is valid so far
    bool isString = false;

private:
    std::string op;  // the function applied to this level's value; empty for a plain bracket
    int depth = 0;   // 0 for the outermost level
};
