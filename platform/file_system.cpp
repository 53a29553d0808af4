/*
 * Lists mounted volumes through QStorageInfo and passes trashing on to QFile, converting between
 * Qt's strings and std::string.
 */
#include "platform/file_system.h"

#include <QFile>
#include <QStorageInfo>

namespace plat {

namespace {

std::string withSlash(const QString& path) {
    std::string s = path.toStdString();
    // "/mnt/usb" becomes "/mnt/usb/", while "/" stays single.
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

}  // namespace

std::vector<Volume> mountedVolumes() {
    std::vector<Volume> volumes{{"/", QStorageInfo::root().isReadOnly()}};
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        // The root already heads the list, so it is skipped here lest it appear twice.
        if (!info.isValid() || !info.isReady() || info.isRoot()) continue;
        volumes.push_back({withSlash(info.rootPath()), info.isReadOnly()});
    }
    return volumes;
}

bool moveToTrash(const std::string& path) { return QFile::moveToTrash(QString::fromStdString(path)); }

}  // namespace plat
