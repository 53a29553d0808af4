/*
 * Hosts a QTabBar in a control and passes calls on to it through native(), whose cast relies on
 * the constructor having hosted that type.
 */
#include "platform/tab_bar.h"

#include <QTabBar>

#include "platform/qt_private.h"

namespace plat {

namespace {

QTabBar& native(const Control& bar) { return *static_cast<QTabBar*>(nativeWidgetOf(bar)); }

}  // namespace

TabBar::TabBar(Control* parent) : Control(parent) {
    auto* bar = new QTabBar;
    bar->setUsesScrollButtons(true);
    hostNativeWidget(*this, bar, {});
}

void TabBar::addTab(const std::string& caption) { native(*this).addTab(QString::fromStdString(caption)); }

int TabBar::count() const { return native(*this).count(); }

void TabBar::setCurrent(int index) { native(*this).setCurrentIndex(index); }

int TabBar::relayout() {
    QTabBar& bar = native(*this);
    // Qt ignores an unchanged value, so the flag is flipped; a second call flips it back.
    bar.setExpanding(!bar.expanding());
    return bar.tabRect(bar.count() - 1).right();
}

}  // namespace plat
