#pragma once

#include "ui/TextFieldRules.h"
#include "ui/ViewLayer.h"

#include <QColor>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class QMimeData;

// The designable text field of the interface file. A screen can give it an
// empty input view: the field then takes the focus and shows its cursor but
// types nothing from the keyboard, so that the screen's own keypad is the way
// in (its key presses reach the screen's shortcuts). Pasting and dropping
// text go through the field's change rule, as typed changes do; a field that
// offers no paste takes no drop either. With an empty input view the input
// method types nothing, as the keyboard does not.
//
// Its designable settings, written by name from the interface file: an image
// with padding on each side of the text (the side views), corners, and
// `maxLength`, a limit in user-perceived characters that cuts the text after
// each edit. A new field has no side views and no limit; the side views and
// the tinted placeholder first appear when an image or padding is written,
// the limit when `maxLength` is.
class UITextFieldX : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QIcon leftImage READ leftImage WRITE setLeftImage)
    Q_PROPERTY(double leftPadding READ leftPadding WRITE setLeftPadding)
    Q_PROPERTY(QIcon rightImage READ rightImage WRITE setRightImage)
    Q_PROPERTY(double rightPadding READ rightPadding WRITE setRightPadding)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    // The field's own settings.
    Q_PROPERTY(BorderStyle borderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    enum class BorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
    Q_ENUM(BorderStyle)
    // The actions of the field's edit menu.
    enum class EditAction { Cut, Copy, Paste, Select, SelectAll, Delete };

    explicit UITextFieldX(QWidget* parent = nullptr);
    ~UITextFieldX() override;

    QIcon leftImage() const { return m_leftImage; }
    void setLeftImage(const QIcon& image);
    double leftPadding() const { return m_leftPadding; }
    void setLeftPadding(double padding);
    QIcon rightImage() const { return m_rightImage; }
    void setRightImage(const QIcon& image);
    double rightPadding() const { return m_rightPadding; }
    void setRightPadding(double padding);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    // The field's limit, or 150 when none was written (the field is then not
    // limited). Writing it limits every later edit; a negative limit cuts as 0.
    int maxLength() const;
    void setMaxLength(int length);
    // Cuts `field`'s text to this field's limit.
    void fixWithTextField(UITextFieldX* field);

    // A field without a frame draws as None whatever was set before.
    BorderStyle borderStyle() const;
    void setBorderStyle(BorderStyle style);
    // The colour of the side images and the placeholder; the palette's
    // highlight colour until one is set.
    QColor tintColor() const;
    void setTintColor(const QColor& color);
    QColor backgroundColor() const { return m_layer.backgroundColor(); }
    void setBackgroundColor(const QColor& color);

    // The side views once built (nullptr before), and their image views.
    QWidget* leftView() const { return m_leftView.data(); }
    QWidget* rightView() const { return m_rightView.data(); }
    QWidget* leftImageView() const { return m_leftImageView.data(); }
    QWidget* rightImageView() const { return m_rightImageView.data(); }

    ui::ViewLayer& layer() { return m_layer; }
    const ui::ViewLayer& layer() const { return m_layer; }

    // Whether the edit menu offers the action now.
    virtual bool canPerformAction(EditAction action) const;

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

    // Whether this kind of field takes pasted (or dropped) text at all.
    virtual bool canPaste() const { return true; }

signals:
    // A change the user made (typed, pasted, deleted): the field's editing-changed event.
    void editingChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void updateView();
    void updateLeftView();
    void updateRightView();
    QWidget* makeSideView(const TextFieldSideView& geometry, const QIcon& image, QPointer<QWidget>& imageView);
    void placeSideViews();
    void clearOwnBackground();
    bool replaceRange(int start, int length, const QString& replacement, bool askRule);
    bool isKeyboardTyping(const QKeyEvent* event) const;
    bool acceptsDrop(const QMimeData* data) const;

    ShouldChange m_shouldChange;
    bool m_hasInputView = false;
    QColor m_placeholderColor;

    ui::ViewLayer m_layer{this};
    QIcon m_leftImage;
    double m_leftPadding = 0;
    QIcon m_rightImage;
    double m_rightPadding = 0;
    // Nothing changes it after creation: the right image always shows.
    bool m_isRightViewVisible = true;
    double m_cornerRadius = 0;
    BorderStyle m_borderStyle = BorderStyle::RoundedRect;
    QColor m_tintColor;
    bool m_limited = false;
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    QPointer<QWidget> m_leftImageView;
    QPointer<QWidget> m_rightImageView;
};
