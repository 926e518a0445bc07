#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QPushButton;
class QToolButton;

namespace platform {

// One row of a table. A cell is a widget that the table reuses for other rows
// once it scrolls out, so a subclass puts its content into contentView() and
// resets per-row state in prepareForReuse(). The table owns its cells and sets
// their state through this interface only; which row a cell shows is the
// table's to answer (TableView::indexPathForCell).
class TableViewCell : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(platform::TableViewCell::SelectionStyle selectionStyle READ selectionStyle WRITE setSelectionStyle)

public:
    enum class SelectionStyle { None, Default };
    Q_ENUM(SelectionStyle)

    // Width of the strip on the leading edge that the delete control takes while editing.
    static constexpr int editingControlWidth = 44;
    // Width of the "Delete" button that a swipe to the left reveals on the trailing edge.
    static constexpr int swipeActionWidth = 80;

    explicit TableViewCell(QWidget* parent = nullptr);
    explicit TableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~TableViewCell() override;

    // The identifier the cell was made with; the table files a cell under the identifier it was dequeued for.
    QString reuseIdentifier() const { return m_reuseIdentifier; }

    // Holds the row's own widgets; it moves aside for the delete control and the swipe action.
    QWidget* contentView() const { return m_contentView; }
    // The round badge shown while editing; pressing it asks to delete the row.
    // Rows of most tables are never edited, so it is made when first needed.
    QAbstractButton* deleteControl() const;
    // The "Delete" button a swipe reveals; pressing it asks to delete the row.
    // Made when first needed, as the badge is.
    QAbstractButton* swipeDeleteButton() const;

    // Called when the table hands the cell out again for another row.
    virtual void prepareForReuse();

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    // Shown while a finger (or the mouse button) rests on the row.
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // True while the cell shows its delete control. Changes land at once.
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated = false);

    // How much of the swipe action shows, from 0 (closed) to swipeActionWidth (open);
    // the content slides left by as much.
    int swipeReveal() const { return m_swipeReveal; }
    void setSwipeReveal(int width);
    bool isSwipeOpen() const { return m_swipeReveal > 0; }

    // The thin line along the bottom edge.
    void setSeparator(bool visible, const QColor& color);
    bool hasSeparator() const { return m_separatorVisible; }

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    // An invalid colour (the default) lets the table's background show through.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    // The height the content needs at the given width, for rows sized to their content.
    virtual int fittingHeight(int width) const;
    // What a screen reader announces for the row when no accessible name is set:
    // the texts of the content's labels, fields and buttons in order.
    virtual QString accessibleSummary() const;

    // The row was activated from outside the pointer and keyboard (an assistive
    // technology's press action); the table treats it as a tap.
    void requestActivation();

signals:
    // The delete control or the swipe's "Delete" button was pressed.
    void deleteRequested();
    void activationRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    QToolButton* ensureDeleteControl() const;
    QPushButton* ensureSwipeDeleteButton() const;

    QString m_reuseIdentifier;
    QWidget* m_contentView = nullptr;
    mutable QToolButton* m_deleteControl = nullptr;
    mutable QPushButton* m_swipeDeleteButton = nullptr;
    int m_swipeReveal = 0;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
    bool m_separatorVisible = false;
    QColor m_separatorColor;
    QColor m_backgroundColor;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
};

} // namespace platform
