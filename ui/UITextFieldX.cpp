#include "ui/UITextFieldX.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>

UITextFieldX::UITextFieldX(QWidget* parent) : QLineEdit(parent)
{
    // Typed changes go through the change rule like every other change.
    connect(this, &QLineEdit::textEdited, this, [this] { emit editingChanged(); });
}

void UITextFieldX::setInputView(QWidget* view)
{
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
        e->ignore();
        return false;
    }
    return QLineEdit::event(e);
}

void UITextFieldX::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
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
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    pasteText(event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void UITextFieldX::inputMethodEvent(QInputMethodEvent* event)
{
    const bool commits = !event->commitString().isEmpty() || event->replacementLength() > 0;
    if (m_hasInputView) {
        // Whatever the input method composed is dropped, commits included.
        QInputMethodEvent cleared;
        QLineEdit::inputMethodEvent(&cleared);
        event->accept();
        return;
    }
    if (commits && m_shouldChange) {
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

void UITextFieldX::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("Copy"), this, &QLineEdit::copy);
    copy->setEnabled(hasSelectedText());
    if (canPaste()) {
        QAction* paste = menu.addAction(tr("Paste"), this, [this] { pasteText(QApplication::clipboard()->text()); });
        paste->setEnabled(!QApplication::clipboard()->text().isEmpty() && !isReadOnly());
    }
    menu.addAction(tr("Select All"), this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}

bool UITextFieldX::replaceRange(int start, int length, const QString& replacement, bool askRule)
{
    if (askRule && m_shouldChange && !m_shouldChange(*this, start, length, replacement))
        return false;
    QString t = text();
    t.replace(start, length, replacement);
    setText(t);
    setCursorPosition(start + static_cast<int>(replacement.size()));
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
