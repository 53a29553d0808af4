/*
 * Puts an editable rich text field on a page by hosting a toolkit text editor inside a control and
 * translating between the two. The editor's document holds the text and formats, and the control
 * keeps no copy, so getters read that document or the editor's current state, and setters merge
 * changes into it. RTF goes in and out through the shared reader and writer, which need the
 * layout's units a point to scale paragraph margins. User edits and clicks travel back through the
 * editor to the owner's handlers, except while content is loading or once the owner has detached
 * itself.
 */
#include "platform/rich_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

#include "platform/qt_private.h"
#include "platform/rich_text_document.h"

namespace plat {

namespace {

class EditField : public QTextEdit {
public:
    explicit EditField(RichTextEdit& owner) : owner_(&owner) {}
    void detach() { owner_ = nullptr; }
    RichTextEdit* owner() const { return owner_; }
    // True while content is loaded: no change reaches the owner.
    bool loading = false;

protected:
    // The base class handles the release first, so the caret and selection are already up to date
    // when onClick runs.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTextEdit::mouseReleaseEvent(event);
        if (owner_ && event->button() == Qt::LeftButton && owner_->onClick)
            guardedHandler(this, [this] { owner_->onClick(owner_); });
    }

private:
    RichTextEdit* owner_;
};

}  // namespace

// The textChanged handler captures this object, so it must not run once the object is gone; the
// owner's destructor sees to that.
struct RichTextEdit::Native {
    explicit Native(RichTextEdit& owner) : field(new EditField(owner)) {
        field->setAcceptRichText(false);  // pasted text comes without the toolkit's HTML
        field->setLineWrapMode(QTextEdit::WidgetWidth);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QObject::connect(field, &QTextEdit::textChanged, field, [this] {
            RichTextEdit* owner = field->owner();
            if (owner && !field->loading && owner->onChange) guardedHandler(field, [owner] { owner->onChange(owner); });
        });
    }
    // Layout units (pixels of the document's layout) a point.
    double unitsPerPoint() const {
        // At 96 dots an inch this gives 96 / 72 = 1.33 units a point. A layout with no paint
        // device falls back to the toolkit's default resolution.
        const QPaintDevice* device = field->document()->documentLayout()->paintDevice();
        return device ? device->logicalDpiY() / 72.0 : lineUnitsPerPoint();
    }
    // Onto the selection, or for what is typed next at the caret.
    void mergeChars(const QTextCharFormat& format) { field->mergeCurrentCharFormat(format); }
    void setDefaultFont(const QFont& font) {
        // Set on the field itself, so that fonts its parents are given do not reach it.
        field->setFont(font);
        field->document()->setDefaultFont(font);
    }
    EditField* field;
};

RichTextEdit::RichTextEdit(Control* parent) : Control(parent), native_(std::make_unique<Native>(*this)) {
    setColour(0xFFFFFF);
    hostNativeWidget(*this, native_->field, {QPalette::Base});
    // Focus given to the hosting widget passes on to the field, which is why textFocused asks the
    // field.
    widgetOf(*this)->setFocusProxy(native_->field);
}

RichTextEdit::~RichTextEdit() {
    // Blocking signals stops textChanged from reaching the handler in native_, which is about to
    // be destroyed. Mouse events are not signals, so detach is needed as well to make
    // mouseReleaseEvent skip the owner.
    native_->field->blockSignals(true);
    native_->field->detach();
}

std::string RichTextEdit::rtf() const { return rtfOfDocument(*native_->field->document(), native_->unitsPerPoint()); }

void RichTextEdit::loadRtf(const std::string& bytes) {
    EditField& field = *native_->field;
    // Replacing the content emits textChanged, and the flag keeps that from being reported as an
    // edit through onChange.
    field.loading = true;
    readRtfInto(*field.document(), bytes, native_->unitsPerPoint());
    field.moveCursor(QTextCursor::Start);
    field.loading = false;
}

std::string RichTextEdit::plainText() const { return native_->field->toPlainText().toStdString(); }

std::string RichTextEdit::defaultFontName() const {
    return native_->field->document()->defaultFont().family().toStdString();
}

void RichTextEdit::setDefaultFontName(const std::string& name) {
    // Starts from the present default font so that its size and other attributes survive a change
    // of family.
    QFont font = native_->field->document()->defaultFont();
    font.setFamilies({QString::fromStdString(name)});
    native_->setDefaultFont(font);
}

int RichTextEdit::defaultFontSize() const {
    return static_cast<int>(std::lround(native_->field->document()->defaultFont().pointSizeF()));
}

void RichTextEdit::setDefaultFontSize(int points) {
    if (points <= 0) return;
    QFont font = native_->field->document()->defaultFont();
    font.setPointSize(points);
    native_->setDefaultFont(font);
}

int RichTextEdit::defaultFontColour() const { return fromQColor(native_->field->palette().color(QPalette::Text)); }

void RichTextEdit::setDefaultFontColour(int colour) {
    QPalette palette = native_->field->palette();
    palette.setColor(QPalette::Text, toQColor(colour));
    native_->field->setPalette(palette);
}

// Describes the format the editor would use for text typed now. A property the text does not set
// itself is filled in from the document's default font or the palette's text colour.
RichCharFormat RichTextEdit::selectionFormat() const {
    const QTextCharFormat f = native_->field->currentCharFormat();
    const QFont def = native_->field->document()->defaultFont();
    RichCharFormat out;
    const QStringList families = f.fontFamilies().toStringList();
    out.fontName = (families.isEmpty() ? def.family() : families.front()).toStdString();
    const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : def.pointSizeF();
    out.points = static_cast<int>(std::lround(points));
    out.colour = f.hasProperty(QTextFormat::ForegroundBrush) ? fromQColor(f.foreground().color()) : defaultFontColour();
    // Weights heavier than bold also count as bold.
    out.style = (f.fontWeight() >= QFont::Bold ? fsBold : 0) | (f.fontItalic() ? fsItalic : 0) |
                (f.fontUnderline() ? fsUnderline : 0);
    return out;
}

void RichTextEdit::setSelectionFontName(const std::string& name) {
    QTextCharFormat f;
    f.setFontFamilies({QString::fromStdString(name)});
    native_->mergeChars(f);
}

void RichTextEdit::setSelectionSize(int points) {
    if (points <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    native_->mergeChars(f);
}

void RichTextEdit::setSelectionColour(int colour) {
    QTextCharFormat f;
    f.setForeground(toQColor(colour));
    native_->mergeChars(f);
}

// Several style bits may be combined in one call, and styles whose bits are absent stay as they
// are. Switching a style off writes an explicit value, because a merge leaves unset properties
// untouched.
void RichTextEdit::setSelectionStyle(int styleBit, bool on) {
    QTextCharFormat f;
    if (styleBit & fsBold) f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    if (styleBit & fsItalic) f.setFontItalic(on);
    if (styleBit & fsUnderline) f.setFontUnderline(on);
    native_->mergeChars(f);
}

void RichTextEdit::replaceSelection(const std::string& text) {
    // The cursor is a copy, but it edits the shared document, so it need not be handed back as in
    // select.
    native_->field->textCursor().insertText(QString::fromStdString(text));
}

void RichTextEdit::selectAll() { native_->field->selectAll(); }

void RichTextEdit::select(int start, int length) {
    QTextCursor cursor = native_->field->textCursor();
    // The count includes the final paragraph separator: "hello" counts 6, so end is 5, and
    // select(3, 10) covers 3 to 5. In an empty document both ends become 0.
    const int end = std::max(0, native_->field->document()->characterCount() - 1);
    cursor.setPosition(std::clamp(start, 0, end));
    cursor.setPosition(std::clamp(start + std::max(length, 0), 0, end), QTextCursor::KeepAnchor);
    native_->field->setTextCursor(cursor);
}

void RichTextEdit::setParagraphAlign(ParagraphAlign align) {
    native_->field->setAlignment(align == ParagraphAlign::centre  ? Qt::AlignHCenter
                                 : align == ParagraphAlign::right ? Qt::AlignRight
                                                                  : Qt::AlignLeft);
}

ParagraphAlign RichTextEdit::paragraphAlign() const {
    const Qt::Alignment a = native_->field->alignment();
    // Any other alignment, justified included, is reported as left.
    return a & Qt::AlignHCenter ? ParagraphAlign::centre : a & Qt::AlignRight ? ParagraphAlign::right
                                                                              : ParagraphAlign::left;
}

void RichTextEdit::setParagraphSpacing(const ParagraphSpacing& spacing) {
    // A twip is a twentieth of a point. With 1.33 layout units a point, 240 twips of margin become
    // 16 units; line heights use lineUnitsPerPoint instead, whatever the layout.
    const double units = native_->unitsPerPoint() / 20;
    QTextBlockFormat f;
    // Zero or less means single spacing, set explicitly so that the merge replaces an earlier
    // fixed height.
    if (spacing.lineTwips > 0)
        f.setLineHeight(spacing.lineTwips * lineUnitsPerPoint() / 20, QTextBlockFormat::FixedHeight);
    else
        f.setLineHeight(0, QTextBlockFormat::SingleHeight);
    f.setTopMargin(spacing.beforeTwips * units);
    f.setBottomMargin(spacing.afterTwips * units);
    native_->field->textCursor().mergeBlockFormat(f);
}

ParagraphSpacing RichTextEdit::paragraphSpacing() const {
    const QTextBlockFormat f = native_->field->textCursor().blockFormat();
    const double units = native_->unitsPerPoint() / 20;
    const auto twips = [units](double v) { return static_cast<int>(std::lround(v / units)); };
    // Only a fixed height is reported; other kinds give 0, which setParagraphSpacing takes as
    // single spacing.
    const bool exact = f.lineHeightType() == QTextBlockFormat::FixedHeight;
    return {exact ? static_cast<int>(std::lround(f.lineHeight() / lineUnitsPerPoint() * 20)) : 0, twips(f.topMargin()),
            twips(f.bottomMargin())};
}

void RichTextEdit::setVerticalScrollBar(bool value) {
    // Text wraps at the field's width, so showing or hiding the bar can move line breaks.
    native_->field->setVerticalScrollBarPolicy(value ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void RichTextEdit::focusText() { native_->field->setFocus(); }

bool RichTextEdit::textFocused() const { return native_->field->hasFocus(); }

}  // namespace plat
