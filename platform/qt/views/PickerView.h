#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QVariantAnimation;

namespace platform {

class PickerViewDataSource;
class PickerViewDelegate;
class PickerViewRow;

// A spinning-wheel chooser: one wheel per component, side by side, each a
// column of rows whose chosen row rests in the band across the middle. The
// data source gives the wheels and their rows, the delegate the rows' titles,
// and the delegate hears of every choice the user makes.
//
// The user turns a wheel with the mouse wheel (one row per notch) or by
// dragging it (it comes to rest on the nearest row), taps a row to bring it to
// the middle, or, with the keyboard focus on the picker, steps with the Up and
// Down arrows (Home and End for the ends, Left and Right between wheels).
// Every row is a widget an assistive technology can read and press.
class PickerView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)
public:
    static constexpr int defaultRowHeight = 34;

    explicit PickerView(QWidget* parent = nullptr);
    ~PickerView() override;

    // Neither is owned; each must outlive the picker or be cleared first.
    // Setting either reads every wheel again.
    void setDataSource(PickerViewDataSource* dataSource);
    PickerViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(PickerViewDelegate* delegate);
    PickerViewDelegate* delegate() const { return m_delegate; }

    // Reads the counts and titles again; chosen rows stay where they still exist.
    void reloadAllComponents();
    void reloadComponent(int component);

    int numberOfComponents() const { return static_cast<int>(m_components.size()); }
    int numberOfRowsInComponent(int component) const;
    // -1 for a wheel without rows or a component out of range.
    int selectedRowInComponent(int component) const;
    // Brings a row to the middle without telling the delegate.
    void selectRow(int row, int component, bool animated);
    // The widget that shows a row; nullptr out of range.
    PickerViewRow* viewForRow(int row, int component) const;

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);

    // True while a wheel is still turning towards its row.
    bool isTurning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Component {
        int selected = -1;
        // Which row sits in the middle, fractional while turning.
        double offset = 0;
        std::vector<PickerViewRow*> rows;
        QPointer<QVariantAnimation> animation;
        int wheelRemainder = 0;
    };
    struct Drag {
        int component = 0;
        int startY = 0;
        double startOffset = 0;
        bool moved = false;
    };

    void loadComponent(int component);
    QRect componentRect(int component) const;
    int componentAt(const QPoint& point) const;
    void layoutRows(int component);
    void setOffset(int component, double offset);
    void turnTo(int component, int row, bool animated);
    void stopTurning(int component);
    // A choice of the user's: shown at once, the wheel turns to it, the delegate hears of it.
    void choose(int component, int row);
    void announceFocus();

    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    std::vector<Component> m_components;
    int m_rowHeight = defaultRowHeight;
    int m_focusedComponent = 0;
    std::optional<Drag> m_drag;
};

} // namespace platform
