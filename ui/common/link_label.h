#pragma once

#include <QColor>
#include <QLabel>
#include <QList>

namespace nuvaro {

/// @brief A label that acts as a link: a pointing hand over it, `hovered()` while the mouse
/// moves over it, `clicked()` on a left click inside it, and, since it takes focus, on Enter or
/// Space; a focus frame shows where the keyboard is.
class LinkLabel final : public QLabel {
    Q_OBJECT

  public:
    explicit LinkLabel(QWidget* parent = nullptr);

    /// Acts as a click does.
    void Activate();

  signals:
    void hovered();
    void clicked();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

/// @brief The links of one window, lit in turn: the one the mouse moves over takes the hover
/// colour (and an underline where asked); a mouse move over the area around them, or over
/// another link, puts the others back in their own colour.
class LinkGroup final : public QObject {
  public:
    struct Look {
        QColor normal;
        QColor hover;
        bool underlineOnHover = false;
    };

    LinkGroup(QWidget* area, const Look& look, const QList<LinkLabel*>& links);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Light(const LinkLabel* lit);

    Look m_look;
    QList<LinkLabel*> m_links;
};

}  // namespace nuvaro
