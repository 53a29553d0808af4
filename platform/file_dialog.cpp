/*
 * Asks the user for files to open or save and returns their names as strings. An installed hook is
 * asked first and its answer returned as it is, with no application or dialog made; otherwise a
 * modal Qt dialog is built from the request. The hook sits in one function-local static, which
 * chooseFiles reads and setFileDialogHook swaps.
 */
#include "platform/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "platform/application.h"

namespace plat {

namespace {

FileDialogHook& hook() {
    static FileDialogHook current;
    return current;
}

QString nameFilter(const FileDialogFilter& filter) {
    const std::string bracketed = "(" + filter.pattern + ")";
    const std::string& d = filter.description;
    // With the pattern "*.txt", "Text (*.txt)" is kept and "Text" becomes "Text (*.txt)". The size
    // test must come first: the subtraction would wrap for a shorter description.
    const bool hasPattern =
        d.size() >= bracketed.size() && d.compare(d.size() - bracketed.size(), bracketed.size(), bracketed) == 0;
    return QString::fromStdString(hasPattern ? d : d + " " + bracketed);
}

}  // namespace

std::vector<std::string> chooseFiles(const FileDialogRequest& request) {
    if (hook()) return hook()(request);
    Application::ensure();
    QFileDialog dialog(QApplication::activeWindow(), QString(), QString::fromStdString(request.startFolder));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.save) {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
        if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
    } else {
        dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    QStringList filters;
    for (const FileDialogFilter& filter : request.filters) filters << nameFilter(filter);
    dialog.setNameFilters(filters);
    // Index 2 selects filters[1]; 0 or a number past the list leaves the dialog's own choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    std::vector<std::string> chosen;
    if (dialog.exec() != QDialog::Accepted) return chosen;
    for (const QString& name : dialog.selectedFiles()) chosen.push_back(name.toStdString());
    return chosen;
}

FileDialogHook setFileDialogHook(FileDialogHook next) {
    FileDialogHook previous = std::move(hook());
    hook() = std::move(next);
    return previous;
}

}  // namespace plat
