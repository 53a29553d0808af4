#pragma once
// Lists of Qt strings and our own, each way; included by platform sources only.
#include <QStringList>

#include <string>
#include <vector>

namespace plat {

inline QStringList toQStringList(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) list << QString::fromStdString(item);
    return list;
}

inline std::vector<std::string> fromQStringList(const QStringList& list) {
    std::vector<std::string> items;
    for (const QString& item : list) items.push_back(item.toStdString());
    return items;
}

}  // namespace plat
