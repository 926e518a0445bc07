#pragma once

#include <QLineEdit>

#include <functional>

class QMimeData;

// The designable text field of the interface file. A screen can give it an
// empty input view: the field then takes the focus and shows its cursor but
// types nothing from the keyboard, so that the screen's own keypad is the way
// in (its key presses reach the screen's shortcuts). Pasting and dropping
// text go through the field's change rule, as typed changes do; a field that
// offers no paste takes no drop either. With an empty input view the input
// method types nothing, as the keyboard does not.
class UITextFieldX : public QLineEdit {
    Q_OBJECT
public:
    explicit UITextFieldX(QWidget* parent = nullptr);

    // Answers whether the change that replaces `length` UTF-16 units at
    // `start` by `replacement` may happen.
    using ShouldChange = std::function<bool(UITextFieldX& field, int start, int length, const QString& replacement)>;
    void setShouldChangeCharacters(ShouldChange rule) { m_shouldChange = std::move(rule); }

    // An empty input view: no keyboard typing into the field.
    // The field takes ownership of the view.
    void setInputView(QWidget* view);
    bool hasEmptyInputView() const { return m_hasInputView; }

    void setAttributedPlaceholder(const QString& text, const QColor& color);
    QColor placeholderColor() const { return m_placeholderColor; }

    // Deletes the character before the cursor, or the selection. The change
    // rule is not asked: a full field can always be shortened.
    void deleteBackward();
    // Inserts text at the cursor as a paste would.
    void pasteText(const QString& text);

    virtual bool canPaste() const { return true; }

signals:
    // A change the user made (typed, pasted, deleted): the field's editing-changed event.
    void editingChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool replaceRange(int start, int length, const QString& replacement, bool askRule);
    bool isKeyboardTyping(const QKeyEvent* event) const;
    bool acceptsDrop(const QMimeData* data) const;

    ShouldChange m_shouldChange;
    bool m_hasInputView = false;
    QColor m_placeholderColor;
};
