/*
 * Extends QLineEdit with image side views, a layer-drawn background and border, a per-field length
 * limit and a change rule, m_shouldChange, consulted for typed printable keys, pastes, drops and
 * input-method commits. Designable setters rebuild the side views through updateView; edits end in
 * replaceRange or the base class and then in editingChanged, which trims the text once
 * setMaxLength has been called. A set input view stops keyboard and input-method typing so keys
 * fall to shortcuts.
 */
#include "ui/UITextFieldX.h"

#include "platform/qt/AssetCatalog.h"
#include "ui/UIImageViewX.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// The limits of all text fields of the program, by field, made on first use.
// A field's entry goes with the field, so a later field never inherits it.
std::unordered_map<const UITextFieldX*, int>& maxLengths()
{
    static std::unordered_map<const UITextFieldX*, int> table;
    return table;
}

// The image drawn in one colour, as a template image takes the tint.
QIcon tinted(const QIcon& image, const QColor& tint, qreal ratio)
{
    // The icon is sized at 20 by 20 scaled by the device pixel ratio, so a ratio of 2 asks for 40
    // by 40 pixels.
    QPixmap pixmap = image.pixmap(QSize(20, 20) * ratio);
    if (pixmap.isNull() || !tint.isValid())
        return image;
    QPainter painter(&pixmap);
    // SourceIn keeps the pixmap's alpha and takes the fill's colour: opaque pixels turn the tint,
    // transparent ones stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), tint);
    painter.end();
    return QIcon(pixmap);
}

int points(double value)
{
    // Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(value));
}

} // namespace

// textEdited fires only for user edits, not for setText, so text set in code never reaches
// editingChanged this way.
UITextFieldX::UITextFieldX(QWidget* parent) : QLineEdit(parent)
{
    // Typed changes go through the change rule like every other change.
    connect(this, &QLineEdit::textEdited, this, [this] { emit editingChanged(); });
}

UITextFieldX::~UITextFieldX()
{
    maxLengths().erase(this);
}

// ---- designable settings -------------------------------------------------------

void UITextFieldX::setLeftImage(const QIcon& image)
{
    m_leftImage = image;
    updateView();
}

void UITextFieldX::setLeftPadding(double padding)
{
    m_leftPadding = padding;
    updateView();
}

void UITextFieldX::setRightImage(const QIcon& image)
{
    m_rightImage = image;
    updateView();
}

void UITextFieldX::setRightPadding(double padding)
{
    m_rightPadding = padding;
    updateView();
}

void UITextFieldX::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    m_layer.setCornerRadius(radius);
}

UITextFieldX::BorderStyle UITextFieldX::borderStyle() const
{
    // A frame removed from outside makes a stored Bezel or RoundedRect style read back as None.
    if (!hasFrame() && (m_borderStyle == BorderStyle::Bezel || m_borderStyle == BorderStyle::RoundedRect))
        return BorderStyle::None;
    return m_borderStyle;
}

void UITextFieldX::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    const bool framed = style == BorderStyle::Bezel || style == BorderStyle::RoundedRect;
    // Only Bezel and RoundedRect use the platform frame; Line is drawn by paintEvent and None
    // draws nothing.
    setFrame(framed);
    // Without a frame the field has no background of its own: what lies
    // beneath, or its layer's background, shows.
    if (!framed)
        clearOwnBackground();
    update();
}

void UITextFieldX::setBackgroundColor(const QColor& color)
{
    // The palette's base goes transparent so the layer's colour, painted first, is not covered by
    // the line edit's own fill.
    clearOwnBackground();
    m_layer.setBackgroundColor(color);
}

void UITextFieldX::clearOwnBackground()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
}

QColor UITextFieldX::tintColor() const
{
    // An invalid colour, as before any tint is set, falls back to the palette's highlight colour.
    return m_tintColor.isValid() ? m_tintColor : palette().color(QPalette::Highlight);
}

void UITextFieldX::setTintColor(const QColor& color)
{
    // As on the phone, what was drawn with the old tint keeps it until the
    // side views are built again.
    m_tintColor = color;
}

void UITextFieldX::updateView()
{
    updateLeftView();
    updateRightView();
    setAttributedPlaceholder(placeholderText(), tintColor());
}

QWidget* UITextFieldX::makeSideView(const TextFieldSideView& geometry, const QIcon& image, QPointer<QWidget>& imageView)
{
    auto* container = new QWidget(this);
    // Clicks pass through the side view to the field beneath.
    container->setAttribute(Qt::WA_TransparentForMouseEvents);
    container->resize(points(geometry.width), points(geometry.height));
    imageView = nullptr;
    if (geometry.hasImage) {
        // The tint is baked into the pixmap here, which is why a later tint change shows only
        // after a rebuild.
        auto* view = new UIImageViewX(tinted(image, tintColor(), devicePixelRatioF()), container);
        view->setContentMode(geometry.aspectFit ? UIImageViewX::ContentMode::ScaleAspectFit
                                                : UIImageViewX::ContentMode::ScaleToFill);
        view->setGeometry(points(geometry.imageX), 0, points(geometry.imageSize), points(geometry.imageSize));
        imageView = view;
    }
    container->show();
    return container;
}

void UITextFieldX::updateLeftView()
{
    // The old container goes together with its image view; QPointer turns null once its widget is
    // deleted, and deleting a null pointer does nothing.
    delete m_leftView.data();
    // The cast carries the enumerator's numeric value over, so the two enums must list their
    // styles in the same order.
    const auto style = static_cast<TextBorderStyle>(borderStyle());
    m_leftView = makeSideView(TextFieldRules::leftView(!m_leftImage.isNull(), m_leftPadding, style), m_leftImage,
                              m_leftImageView);
    placeSideViews();
}

void UITextFieldX::updateRightView()
{
    delete m_rightView.data();
    const auto style = static_cast<TextBorderStyle>(borderStyle());
    m_rightView =
        makeSideView(TextFieldRules::rightView(!m_rightImage.isNull(), m_isRightViewVisible, m_rightPadding, style),
                     m_rightImage, m_rightImageView);
    placeSideViews();
}

void UITextFieldX::placeSideViews()
{
    // The side views stand at the field's edges, centred in its height; the
    // text keeps clear of them.
    const int left = m_leftView ? m_leftView->width() : 0;
    const int right = m_rightView ? m_rightView->width() : 0;
    // Vertical centring: a view 20 high in a field 30 high sits at y 5.
    if (m_leftView)
        m_leftView->move(0, (height() - m_leftView->height()) / 2);
    if (m_rightView)
        m_rightView->move(width() - right, (height() - m_rightView->height()) / 2);
    // Margins equal the side view widths so text never runs under them; with neither view present
    // the margins stay as they were.
    if (m_leftView || m_rightView)
        setTextMargins(left, 0, right, 0);
}

void UITextFieldX::resizeEvent(QResizeEvent* event)
{
    // The base resize runs first so width() and height() already hold the new size.
    QLineEdit::resizeEvent(event);
    placeSideViews();
}

void UITextFieldX::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        m_layer.paintBackground(painter);
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    m_layer.paintBorder(painter);
    // The half-pixel inset puts the one-pixel stroke on pixel centres inside the field, so none of
    // it is clipped at the edges.
    if (m_borderStyle == BorderStyle::Line) {
        painter.setPen(QPen(platform::SystemColor::darkText(), 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

// ---- the length limit ----------------------------------------------------------

int UITextFieldX::maxLength() const
{
    const auto it = maxLengths().find(this);
    // A field never given a limit reports the TextFieldRules default.
    return it == maxLengths().end() ? TextFieldRules::defaultMaxLength : it->second;
}

void UITextFieldX::setMaxLength(int length)
{
    // Negative limits clamp to zero, so -5 stores 0.
    maxLengths()[this] = std::max(length, 0);
    // The flag keeps to one connection: later calls change only the stored limit.
    if (m_limited)
        return;
    m_limited = true;
    // From then on every editingChanged, whether from typing or replaceRange, trims the text to
    // the limit.
    connect(this, &UITextFieldX::editingChanged, this, [this] { fixWithTextField(this); });
}

void UITextFieldX::fixWithTextField(UITextFieldX* field)
{
    if (!field)
        return;
    const std::string text = field->text().toStdString();
    const std::string cut = TextFieldRules::truncatedText(maxLength(), text);
    // A text within the limit stays as it is, and so does the cursor in it.
    if (cut != text)
        field->setText(QString::fromStdString(cut));
}

void UITextFieldX::setInputView(QWidget* view)
{
    // The view becomes the field's child, so Qt deletes it with the field.
    if (view)
        view->setParent(this);
    m_hasInputView = true;
    // No input method attaches to a field that the keypad types into.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void UITextFieldX::setAttributedPlaceholder(const QString& text, const QColor& color)
{
    m_placeholderColor = color;
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, color);
    setPalette(p);
    setPlaceholderText(text);
}

bool UITextFieldX::isKeyboardTyping(const QKeyEvent* event) const
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::SelectAll))
        return false;
    const bool edits = !event->text().isEmpty() && event->text().at(0).isPrint();
    return edits || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
           event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
           event->matches(QKeySequence::Redo);
}

bool UITextFieldX::event(QEvent* e)
{
    // With an empty input view, keys that would type are left to the screen's shortcuts.
    if (e->type() == QEvent::ShortcutOverride && m_hasInputView && isKeyboardTyping(static_cast<QKeyEvent*>(e))) {
        // Ignoring a ShortcutOverride lets the key go to the shortcut system instead of being
        // claimed by the field.
        e->ignore();
        return false;
    }
    return QLineEdit::event(e);
}

void UITextFieldX::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        // Paste goes through pasteText so the change rule sees it; the event is accepted even when
        // no paste is allowed, so the base class never pastes.
        if (canPaste())
            pasteText(QApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (m_hasInputView && isKeyboardTyping(event)) {
        event->ignore();
        return;
    }
    if (m_shouldChange && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        // The rule gets the range the key would replace, the selection or a zero-length range at
        // the cursor: typing "d" at the end of "abc" asks about (3, 0, "d").
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = hasSelectedText() ? selectedText().size() : 0;
        if (!m_shouldChange(*this, start, length, event->text())) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void UITextFieldX::mouseReleaseEvent(QMouseEvent* event)
{
    // No selection-paste with the middle button: every paste goes through the rule.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

bool UITextFieldX::acceptsDrop(const QMimeData* data) const
{
    return data && data->hasText() && canPaste() && !isReadOnly();
}

void UITextFieldX::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void UITextFieldX::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void UITextFieldX::dropEvent(QDropEvent* event)
{
    // A drop is a paste at the drop point: the change rule decides, and the
    // source keeps its text (a copy, never a move).
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    // The selection is dropped first so pasteText inserts at the drop point instead of replacing
    // the selection.
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    pasteText(event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void UITextFieldX::inputMethodEvent(QInputMethodEvent* event)
{
    // A commit is new committed text or a replacement of existing text; preedit-only updates don't
    // count.
    const bool commits = !event->commitString().isEmpty() || event->replacementLength() > 0;
    if (m_hasInputView) {
        // Whatever the input method composed is dropped, commits included.
        QInputMethodEvent cleared;
        // An empty event clears any preedit text the field shows.
        QLineEdit::inputMethodEvent(&cleared);
        event->accept();
        return;
    }
    if (commits && m_shouldChange) {
        // The replacement is relative to this anchor: with no selection, the cursor at 5,
        // replacementStart -2 and replacementLength 2, the rule is asked about (3, 2).
        const int anchor = hasSelectedText() ? selectionStart() : cursorPosition();
        const int start = anchor + event->replacementStart();
        const int length =
            (hasSelectedText() ? static_cast<int>(selectedText().size()) : 0) + event->replacementLength();
        if (!m_shouldChange(*this, start, length, event->commitString())) {
            QInputMethodEvent cleared;
            QLineEdit::inputMethodEvent(&cleared);
            event->accept();
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
}

bool UITextFieldX::canPerformAction(EditAction action) const
{
    const bool selected = hasSelectedText();
    // Cut and Copy need text shown as typed, so a password field never offers its text to the
    // clipboard from this menu.
    const bool shown = echoMode() == QLineEdit::Normal;
    switch (action) {
    case EditAction::Cut:
        return selected && shown && !isReadOnly();
    case EditAction::Copy:
        return selected && shown;
    case EditAction::Paste:
        return canPaste() && !isReadOnly() && !QApplication::clipboard()->text().isEmpty();
    case EditAction::Select:
        return !text().isEmpty() && !selected;
    case EditAction::SelectAll:
        return !text().isEmpty() && selectedText() != text();
    case EditAction::Delete:
        return selected && !isReadOnly();
    }
    return false;
}

void UITextFieldX::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const auto add = [this, &menu](const QString& title, EditAction action, auto slot) {
        QAction* item = menu.addAction(title, this, slot);
        item->setEnabled(canPerformAction(action));
    };
    add(tr("Cut"), EditAction::Cut, [this] {
        if (canPerformAction(EditAction::Cut)) {
            copy();
            // Cut and Delete remove the selection without asking the change rule.
            replaceRange(selectionStart(), static_cast<int>(selectedText().size()), QString(), false);
        }
    });
    add(tr("Copy"), EditAction::Copy, [this] { copy(); });
    // A field that takes no paste offers none.
    if (canPaste())
        add(tr("Paste"), EditAction::Paste, [this] { pasteText(QApplication::clipboard()->text()); });
    add(tr("Delete"), EditAction::Delete, [this] {
        if (canPerformAction(EditAction::Delete))
            replaceRange(selectionStart(), static_cast<int>(selectedText().size()), QString(), false);
    });
    menu.addSeparator();
    add(tr("Select"), EditAction::Select, [this] {
        // Back to the word start, then forward with the selection held, selects the word at the
        // cursor.
        cursorWordBackward(false);
        cursorWordForward(true);
    });
    add(tr("Select All"), EditAction::SelectAll, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

// Asks the rule only when askRule is set; then the text, cursor and signal change at once.
// Replacing (1, 3) in "hello" with "EY" gives "hEYo" with the cursor at 3.
bool UITextFieldX::replaceRange(int start, int length, const QString& replacement, bool askRule)
{
    if (askRule && m_shouldChange && !m_shouldChange(*this, start, length, replacement))
        return false;
    QString t = text();
    t.replace(start, length, replacement);
    setText(t);
    setCursorPosition(start + static_cast<int>(replacement.size()));
    // Emitted after the cursor moves, so a length limit trims the finished text.
    emit editingChanged();
    return true;
}

void UITextFieldX::deleteBackward()
{
    if (hasSelectedText()) {
        replaceRange(selectionStart(), static_cast<int>(selectedText().size()), QString(), false);
        return;
    }
    const int pos = cursorPosition();
    if (pos == 0)
        return;
    // One user-perceived character goes, however many code units it takes.
    QString before = text().left(pos);
    int start = pos - 1;
    // A surrogate pair counts as one: with an emoji stored as two code units before cursor 2,
    // start moves back to 0 and both units go.
    if (start > 0 && before.at(start).isLowSurrogate() && before.at(start - 1).isHighSurrogate())
        --start;
    replaceRange(start, pos - start, QString(), false);
}

void UITextFieldX::pasteText(const QString& pasted)
{
    if (pasted.isEmpty() || isReadOnly())
        return;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    replaceRange(start, length, pasted, true);
}
