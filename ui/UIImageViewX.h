#pragma once

#include "platform/qt/views/AwakesFromNib.h"
#include "ui/ViewLayer.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QTransform>
#include <QWidget>

#include <list>

namespace ui {
class SpringAnimation;
}

// An image view with a border and corners set by name from the interface
// file, two entrance animations that run once the interface file has loaded
// it (a spring pulse after `pulseDelay`, a pop-in from a hundredth of its
// size after `popInDelay`), and a shadow cast beneath its rounded outline
// when it clips to its bounds.
class UIImageViewX : public QWidget, public platform::AwakesFromNib {
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(double pulseDelay READ pulseDelay WRITE setPulseDelay)
    Q_PROPERTY(bool popIn READ popIn WRITE setPopIn)
    Q_PROPERTY(double popInDelay READ popInDelay WRITE setPopInDelay)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY WRITE setShadowOffsetY)
    // The image view's own settings.
    Q_PROPERTY(QIcon image READ image WRITE setImage)
    Q_PROPERTY(ContentMode contentMode READ contentMode WRITE setContentMode)
    Q_PROPERTY(bool clipsToBounds READ clipsToBounds WRITE setClipsToBounds)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };
    Q_ENUM(ContentMode)

    explicit UIImageViewX(QWidget* parent = nullptr);
    explicit UIImageViewX(const QIcon& image, QWidget* parent = nullptr);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double pulseDelay() const { return m_pulseDelay; }
    void setPulseDelay(double delay) { m_pulseDelay = delay; }
    bool popIn() const { return m_popIn; }
    void setPopIn(bool popIn) { m_popIn = popIn; }
    double popInDelay() const { return m_popInDelay; }
    void setPopInDelay(double delay) { m_popInDelay = delay; }
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    double shadowOffsetY() const { return m_shadowOffsetY; }
    void setShadowOffsetY(double offset);

    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    QColor backgroundColor() const { return m_layer.backgroundColor(); }
    void setBackgroundColor(const QColor& color) { m_layer.setBackgroundColor(color); }

    // Starts the pulse and the pop-in as the settings ask; the first call only.
    void awakeFromNib() override;

    // The transform the view is given (where its animations end), and the
    // one it shows now, animations included.
    QTransform transform() const { return m_transform; }
    void setTransform(const QTransform& transform);
    QTransform presentationTransform() const { return m_layer.transform(); }

    ui::ViewLayer& layer() { return m_layer; }
    const ui::ViewLayer& layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The view lays nothing out, whatever its size.
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Running {
        QTransform from;
        QTransform to;
        double progress = 0;
    };
    // One spring animation whose block sets the transform to each of
    // `values` in turn; as on the phone, each change is added on top of the
    // animations already running.
    void animateTransform(const QList<QTransform>& values, double duration, double delay, double damping,
                          bool allowsUserInteraction);
    void showTransform();
    void updateDrawnShadow();

    ui::ViewLayer m_layer{this};
    QColor m_borderColor;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    double m_pulseDelay = 0;
    bool m_popIn = false;
    double m_popInDelay = 0.4;
    double m_shadowOpacity = 0;
    QColor m_shadowColor;
    double m_shadowRadius = 0;
    double m_shadowOffsetY = 0;

    QIcon m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    bool m_clipsToBounds = false;
    bool m_awoken = false;
    QTransform m_transform;
    std::list<Running> m_running;
};
