/*
 * Lets the user pick one folder, through the installed hook if there is one and a modal Qt dialog
 * otherwise. Both functions work on the one static hook.
 */
#include "platform/folder_dialog.h"

#include <QApplication>
#include <QFileDialog>

#include "platform/application.h"

namespace plat {

namespace {

FolderDialogHook& hook() {
    static FolderDialogHook current;
    return current;
}

}  // namespace

std::string chooseFolder(const FolderDialogRequest& request) {
    if (hook()) return hook()(request);
    Application::ensure();
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.caption),
                       QString::fromStdString(request.startFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::ReadOnly, !request.allowNewFolder);
    // Cancelling and accepting with nothing selected both give an empty string, so first() is not
    // called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

FolderDialogHook setFolderDialogHook(FolderDialogHook next) {
    FolderDialogHook previous = std::move(hook());
    hook() = std::move(next);
    return previous;
}

}  // namespace plat
