/*
 * Uppercases UTF-8 text by a round trip through QString.
 */
#include "platform/text_case.h"

#include <QString>

namespace plat {

std::string upperCase(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

}  // namespace plat
