#include "platform/foreign_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/application.h"
#include "platform/control.h"
#include "platform/qt_private.h"

namespace plat {

bool foreignWindowsHostable() {
    Application::ensure();
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool hostForeignWindow(Control& host, std::uint64_t window) {
    if (!foreignWindowsHostable() || window == 0) return false;
    QWidget* hostWidget = widgetOf(host);
    QWidget* container = hostWidget->findChild<QWidget*>(QStringLiteral("foreignWindow"), Qt::FindDirectChildrenOnly);
    if (!container) {
        QWindow* foreign = QWindow::fromWinId(static_cast<WId>(window));
        if (!foreign) return false;
        container = QWidget::createWindowContainer(foreign, hostWidget);
        container->setObjectName(QStringLiteral("foreignWindow"));
    }
    container->setGeometry(0, 0, hostWidget->width(), hostWidget->height());
    container->show();
    return true;
}

}  // namespace plat
