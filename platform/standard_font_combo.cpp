/*
 * Opens a font combo box's list, paints every row into the bitmap through the list's own delegate,
 * closes it and returns the number of rows.
 */
#include "platform/standard_font_combo.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QFontComboBox>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/qt_private.h"

namespace plat {

int standardFontComboFirstDropDown(Bitmap& bitmap, int width) {
    Application::ensure();
    QFontComboBox combo;
    combo.resize(width, 24);
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    QAbstractItemDelegate* delegate = view->itemDelegate();
    QImage& image = bitmap.impl().image;
    QPainter painter(&image);
    QStyleOptionViewItem option;
    // The delegate takes palette, state and font from this option, so it is filled from the
    // popup's view.
    option.initFrom(view);
    option.font = view->font();
    int y = 0;
    const int rows = combo.count();
    for (int i = 0; i < rows; ++i) {
        const QModelIndex index = combo.model()->index(i, 0);
        const int h = delegate->sizeHint(option, index).height();
        // Rows that no longer fit start again at the top, over earlier ones: with an image 100
        // high and rows of 30, the fourth would end at 120 and goes to 0.
        if (y + h > image.height()) y = 0;
        option.rect = QRect(0, y, width, h);
        delegate->paint(&painter, option, index);
        y += h;
    }
    combo.hidePopup();
    return rows;
}

}  // namespace plat
