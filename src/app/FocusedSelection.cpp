// An event filter on each view that swaps its selection colours as the focus comes and goes.
#include "app/FocusedSelection.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QObject>

namespace tonvale {

namespace {

// Each view gets its own filter object, parented to the view so it goes when the view goes; the
// constructor colours the view at once, so a view that already holds the focus starts right.
class SelectionColours : public QObject {
public:
    explicit SelectionColours(QAbstractItemView *view) : QObject(view), view_(view) { apply(view->hasFocus()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The applying_ guard skips the PaletteChange that apply()'s own setPalette sends, which
        // would otherwise call apply again from inside itself; a palette change from outside, such
        // as a new style palette, is still followed.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            apply(event->type() == QEvent::FocusIn);
        else if (event->type() == QEvent::PaletteChange && !applying_)
            apply(view_->hasFocus());
        return QObject::eventFilter(watched, event);
    }

private:
    // Both the Active and Inactive groups get the same pair, so the colours follow this view's
    // focus and not whether the window is active. Unfocused, the inactive highlight is used; when
    // the style gives it the same as the active one, Midlight with Text is used instead.
    void apply(bool focused)
    {
        // The colours the style gives, free of our own change.
        QPalette style = view_->parentWidget() ? view_->parentWidget()->palette() : view_->palette();
        QPalette colours = view_->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            QColor highlight = style.color(QPalette::Active, QPalette::Highlight);
            QColor text = style.color(QPalette::Active, QPalette::HighlightedText);
            if (!focused) {
                highlight = style.color(QPalette::Inactive, QPalette::Highlight);
                text = style.color(QPalette::Inactive, QPalette::HighlightedText);
                if (highlight == style.color(QPalette::Active, QPalette::Highlight)) {
                    highlight = style.color(QPalette::Active, QPalette::Midlight);
                    text = style.color(QPalette::Active, QPalette::Text);
                }
            }
            colours.setColor(group, QPalette::Highlight, highlight);
            colours.setColor(group, QPalette::HighlightedText, text);
        }
        applying_ = true;
        view_->setPalette(colours);
        applying_ = false;
    }

    QAbstractItemView *view_;
    bool applying_ = false;
};

} // namespace

void FocusedSelection::follow(QAbstractItemView *view)
{
    view->installEventFilter(new SelectionColours(view));
}

} // namespace tonvale
