#pragma once
// The keyword tables of the style model (namespace styleKeywords): every enumerated choice
// is an integer code in memory and an English keyword in files. For each table, the keyword
// of a code gives the table's fallback keyword (or the empty text) for an unlisted code, and
// the code of a keyword gives the table's default code for an unlisted text. Keywords compare
// exactly (letter case, no trimming) unless a table says otherwise; they are stored
// untranslated, and only their display goes through os->wd. Free functions: they keep no
// state and need no style manager.
#include <string>

namespace styleKeywords {

std::string arrowName(int code);
int arrowCode(const std::string& name);
std::string arrowPathName(int code);
int arrowPathCode(const std::string& name);
std::string captionbackName(int code);
int captionbackCode(const std::string& name);
std::string captionChoiceName(int code);
// Also a text beginning with "data" (21), "external data" (22) or "multiple" (23), so
// that a field name may follow.
int captionChoiceCode(const std::string& name);
std::string lineName(int code);
int lineCode(const std::string& name);
std::string alignmentName(int code);
int alignmentCode(const std::string& name);
std::string FillName(int code);
int FillCode(const std::string& name);
// The seven hatch fills, codes 2 to 8.
bool isHatchFill(int code);
std::string JustifyName(int code);
int JustifyCode(const std::string& name);
std::string lineJustifyName(int code);
int lineJustifyCode(const std::string& name);
std::string endtypeName(int code);
int endtypeCode(const std::string& name);
std::string SymbolName(int code);
// Any letter case.
int SymbolCode(const std::string& name);
std::string EffectFromCode(int code);
int EffectFromName(const std::string& name);
std::string TextEffectFromCode(int code);
int TextEffectFromName(const std::string& name);
std::string ObjectName(int code);
// "fill" reads as a polygon (6), as does every unlisted text.
int ObjectCode(const std::string& name);
// The plural display word of an object type: "points", "lines", "polygons", "text".
std::string ObjectNames(int code);
// The criterion operators (criterionOp codes).
std::string opStr(int code);
int OpCode(const std::string& name);
// The tool names of os.
std::string toolname(int code);
int ToolCode(const std::string& name);
std::string captionfillName(int code);
int captionfillCode(const std::string& name);
std::string captionName(int code);
int captionCode(const std::string& name);
std::string textName(int code);
int textCode(const std::string& name);
// An unlisted code writes "none", which reads back as 0, not as the default 1.
std::string anchorName(int code);
int anchorCode(const std::string& name);
std::string borderName(int code);
int borderCode(const std::string& name);
std::string furnitureName(int code);
int furnitureCode(const std::string& name);
std::string paperName(int code);
int paperCode(const std::string& name);
std::string TreeFromCode(int code);
// Any letter case.
int TreeFromName(const std::string& name);
std::string ModName(int code);
int ModCode(const std::string& name);
std::string labelName(int code);
int labelCode(const std::string& name);
std::string sizeFromCode(int code);
int sizeFromName(const std::string& name);
std::string criteriaFromCode(int code);
int criteriaFromName(const std::string& name);
// "inside" and "all inside" also read as 8 and 9.
std::string RelationFromCode(int code);
int RelationFromName(const std::string& name);
std::string FindFromCode(int code);
int FindFromName(const std::string& name);
std::string NameFromCollar(int code);
int CollarFromName(const std::string& name);
std::string NameFromGrid(int code);
int gridFromName(const std::string& name);
std::string NameFromTime(int code);
int TimeFromName(const std::string& name);
std::string DataRuleName(int code);
int DataRuleCode(const std::string& name);
std::string TokenName(int code);
int TokenCode(const std::string& name);

}  // namespace styleKeywords
