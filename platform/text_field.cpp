/*
 * Puts a Qt line edit or plain text edit inside a control and carries traffic both ways. The
 * control's methods reach the Qt widget through the virtual methods of Native; the widget's events
 * come back through HookedField's overrides and the textChanged signal to Native's static
 * functions, which call the control's handlers inside guardedHandler. The Qt widget can outlive
 * the TextField, so the destructor cuts both return paths.
 */
#include "platform/text_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/qt_private.h"

namespace plat {

// What the two native fields share; the native widget belongs to the control's widget.
class TextField::Native {
public:
    virtual ~Native() = default;
    virtual QWidget* widget() const = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void insert(const QString& text) = 0;
    virtual void selectAll() = 0;
    virtual QString selectedText() const = 0;
    virtual bool readOnly() const = 0;
    virtual void setReadOnly(bool value) = 0;
    // The control is going: the field sends nothing more to it.
    virtual void detach() = 0;

    // True when the press is used up: its character was dropped.
    static bool keyPressed(TextField& field, QKeyEvent* event) {
        bool dropped = false;
        guardedHandler(field.native().widget(), [&] {
            int key = virtualKeyOf(*event);
            // KeyDown comes before CharTyped for the same press. Keys that produce no text, such
            // as the arrows, stop after KeyDown, so dropped stays false and Qt still handles them.
            field.KeyDown(key, shiftOf(event->modifiers(), QApplication::mouseButtons()));
            const QString typed = event->text();
            if (typed.isEmpty()) return;
            // Going through UCS-4 keeps a character above U+FFFF whole instead of offering half a
            // surrogate pair. Only the first character of the event's text is offered.
            char32_t ch = typed.toUcs4().value(0);
            field.CharTyped(ch);
            dropped = ch == 0;
        });
        return dropped;
    }
    static void keyReleased(TextField& field, QKeyEvent* event) {
        guardedHandler(field.native().widget(), [&] {
            int key = virtualKeyOf(*event);
            field.KeyUp(key, shiftOf(event->modifiers(), QApplication::mouseButtons()));
        });
    }
    static void focusIn(TextField& field) { guardedHandler(field.native().widget(), [&] { field.Enter(); }); }
    static void focusOut(TextField& field) { guardedHandler(field.native().widget(), [&] { field.Exit(); }); }
    static void clicked(TextField& field) { guardedHandler(field.native().widget(), [&] { field.Click(); }); }
    static void changed(TextField& field) { guardedHandler(field.native().widget(), [&] { field.Changed(); }); }
    static void painted(Memo& memo, QPainter& painter, const QRect& area) {
        guardedHandler(memo.native().widget(), [&] {
            Canvas canvas = canvasOn(painter, QRegion(area));
            memo.PaintedOver(canvas);
        });
    }
    static void pasted(Memo& memo) { guardedHandler(memo.native().widget(), [&] { memo.Pasted(); }); }
};

namespace {

// A native field whose keys and focus changes go to the control first, while it has one.
template <class Field>
class HookedField : public Field {
public:
    explicit HookedField(TextField& owner) : owner_(&owner) {}
    // From here on the overrides below do only what the Qt class does.
    void detach() { owner_ = nullptr; }
    TextField* owner() const { return owner_; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // A dropped character never reaches the Qt field. Accepting the event also keeps Qt from
        // offering it to the parent widget.
        if (owner_ && TextField::Native::keyPressed(*owner_, event))
            event->accept();
        else
            Field::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (owner_) TextField::Native::keyReleased(*owner_, event);
        Field::keyReleaseEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Qt finishes the release first, so the handler sees the settled cursor and selection. A
        // release of another button, or one outside the field after a drag, is no click.
        Field::mouseReleaseEvent(event);
        if (owner_ && event->button() == Qt::LeftButton && this->rect().contains(event->position().toPoint()))
            TextField::Native::clicked(*owner_);
    }
    void focusInEvent(QFocusEvent* event) override {
        // Unlike keys, focus changes go to Qt first, so the field has already dealt with the
        // change when Enter or Exit runs.
        Field::focusInEvent(event);
        if (owner_) TextField::Native::focusIn(*owner_);
    }
    void focusOutEvent(QFocusEvent* event) override {
        Field::focusOutEvent(event);
        if (owner_) TextField::Native::focusOut(*owner_);
    }

private:
    TextField* owner_;
};

class LineField : public HookedField<QLineEdit> {
public:
    using HookedField::HookedField;
};

// Adds the two events that only a Memo has. The reference memo_ names the same object as owner()
// but cannot be cleared, so owner() must be checked before each use of it.
class MemoField : public HookedField<QPlainTextEdit> {
public:
    explicit MemoField(Memo& owner) : HookedField(owner), memo_(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // Qt draws the text first, so what the memo paints lies over it.
        QPlainTextEdit::paintEvent(event);
        if (!owner()) return;
        // A scroll area shows its contents on the viewport, so the painter must be opened there
        // and not on the field itself.
        QPainter painter(viewport());
        TextField::Native::painted(memo_, painter, event->rect());
    }
    void insertFromMimeData(const QMimeData* source) override {
        // Pasted runs once the text is in, so its handler can read the new contents. Qt also comes
        // this way for text dropped with the mouse.
        QPlainTextEdit::insertFromMimeData(source);
        if (owner()) TextField::Native::pasted(memo_);
    }

private:
    Memo& memo_;
};

class LineNative : public TextField::Native {
public:
    explicit LineNative(TextField& owner) : field(new LineField(owner)) {
        // Qt sends textChanged for changes made by the program too, so setText and insertText can
        // also lead to onChange. With field as the context object, the connection ends when the
        // field is destroyed.
        QObject::connect(field, &QLineEdit::textChanged, field, [&owner] { changed(owner); });
    }
    QWidget* widget() const override { return field; }
    QString text() const override { return field->text(); }
    void setText(const QString& text) override { field->setText(text); }
    void insert(const QString& text) override { field->insert(text); }
    void selectAll() override { field->selectAll(); }
    QString selectedText() const override { return field->selectedText(); }
    bool readOnly() const override { return field->isReadOnly(); }
    void setReadOnly(bool value) override { field->setReadOnly(value); }
    void detach() override { field->detach(); }
    LineField* field;
};

class MemoNative : public TextField::Native {
public:
    explicit MemoNative(Memo& owner) : field(new MemoField(owner)) {
        // Lines wrap at the field's width, so there is no need for a horizontal scroll bar.
        field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(field, &QPlainTextEdit::textChanged, field, [&owner] { changed(owner); });
    }
    QWidget* widget() const override { return field; }
    QString text() const override { return field->toPlainText(); }
    void setText(const QString& text) override { field->setPlainText(text); }
    void insert(const QString& text) override { field->insertPlainText(text); }
    void selectAll() override { field->selectAll(); }
    QString selectedText() const override { return field->textCursor().selectedText(); }
    bool readOnly() const override { return field->isReadOnly(); }
    void setReadOnly(bool value) override { field->setReadOnly(value); }
    void detach() override { field->detach(); }
    MemoField* field;
};

// The cast is unchecked: it holds only for a native made by MemoNative, which is what Memo's
// constructor passes.
MemoField& memoField(const TextField::Native& native) { return *static_cast<MemoField*>(native.widget()); }

}  // namespace

// Takes over a Native whose Qt widget already exists, then hosts that widget in the control's own.
// The focus proxy sends focus given to the control's widget on to the field, where typing happens.
TextField::TextField(Control* parent, std::unique_ptr<Native> native) : Control(parent), native_(std::move(native)) {
    setColour(0xFFFFFF);
    QWidget* field = native_->widget();
    hostNativeWidget(*this, field, {QPalette::Base});
    widgetOf(*this)->setFocusProxy(field);
}

// The field's widget outlives this part of the control: it sends nothing more to it.
TextField::~TextField() {
    // Both calls are needed: blocking signals silences the textChanged connection, which holds its
    // own reference to the control, while detach stops the event overrides.
    native_->widget()->blockSignals(true);
    native_->detach();
}

std::string TextField::text() const { return native_->text().toStdString(); }

void TextField::setText(const std::string& text) { native_->setText(QString::fromStdString(text)); }

// The colour lives only in the Qt widget's palette; no copy is kept here.
int TextField::fontColour() const { return fromQColor(native_->widget()->palette().color(QPalette::Text)); }

void TextField::setFontColour(int colour) {
    QWidget* field = native_->widget();
    // Changing a copy of the present palette leaves its other colours, such as the background, as
    // they were.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, toQColor(colour));
    field->setPalette(palette);
}

bool TextField::readOnly() const { return native_->readOnly(); }

void TextField::setReadOnly(bool value) { native_->setReadOnly(value); }

void TextField::insertText(const std::string& text) { native_->insert(QString::fromStdString(text)); }

void TextField::selectAll() { native_->selectAll(); }

std::string TextField::selectedText() const { return native_->selectedText().toStdString(); }

void TextField::Changed() {
    if (onChange) onChange(this);
}

void TextField::Enter() {
    if (onEnter) onEnter(this);
}

void TextField::Exit() {
    if (onExit) onExit(this);
}

// The native is made before the TextField base is constructed, so its constructor may keep the
// control's address but must not call the control. The same holds for Memo.
Edit::Edit(Control* parent) : TextField(parent, std::make_unique<LineNative>(*this)) {}

void Edit::setPasswordMode(bool value) {
    auto& field = *static_cast<LineField*>(native().widget());
    // This changes only what is shown; text() still returns the real characters.
    field.setEchoMode(value ? QLineEdit::Password : QLineEdit::Normal);
}

Memo::Memo(Control* parent) : TextField(parent, std::make_unique<MemoNative>(*this)) {}

void Memo::setVerticalScrollBar(bool value) {
    memoField(native()).setVerticalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// QPlainTextEdit scrolls by whole lines, so the bar's value is the index of the top line, counting
// wrapped lines separately.
int Memo::firstVisibleLine() const { return memoField(native()).verticalScrollBar()->value(); }

void Memo::scrollLines(int lines) {
    QScrollBar* bar = memoField(native()).verticalScrollBar();
    bar->setValue(bar->value() + lines);
}

int Memo::lineCount() const { return memoField(native()).document()->lineCount(); }

}  // namespace plat
