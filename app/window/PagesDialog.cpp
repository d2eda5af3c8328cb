/*
 * Shows the board's pages as a list of pictures, each item carrying the page index it had when the
 * list was filled. A click hands that index to the board and closes the dialog. When the list's
 * model reports moved rows, moved() reads the indices back in row order, works out which page went
 * where, tells the board and refills, so that indices match rows again.
 */
#include "PagesDialog.h"

#include "Board.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

PagesDialog::PagesDialog(Board& board, QWidget* parent)
    : QDialog(parent), board_(board), list_(new QListWidget(this)) {
    setWindowTitle(QCoreApplication::translate("PagesDialog", "Pages"));
    list_->setObjectName(QStringLiteral("pages"));
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(thumbnailWidth, thumbnailWidth));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Snap);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setSpacing(8);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    resize(4 * (thumbnailWidth + 24), 2 * (thumbnailWidth + 48));
    fill();
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        board_.goToPage(item->data(Qt::UserRole).toInt());
        accept();
    });
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this, &PagesDialog::moved);
}

void PagesDialog::fill() {
    list_->clear();
    const std::vector<QImage> pictures = board_.pagePictures();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The longer side becomes 192: a 1920 by 1080 page gives 192 by 108.
        const QImage small = pictures[i].scaled(thumbnailWidth, thumbnailWidth, Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation);
        auto* item =
            new QListWidgetItem(QIcon(QPixmap::fromImage(small)), QString::number(i + 1), list_);
        item->setData(Qt::UserRole, static_cast<int>(i));
        if (static_cast<int>(i) == board_.pageIndex()) list_->setCurrentItem(item);
    }
}

// The page dragged: the one whose new place leaves every other in its order; it went from
// where it was to its row.
void PagesDialog::moved() {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(list_->count()));
    for (int row = 0; row < list_->count(); ++row)
        order.push_back(list_->item(row)->data(Qt::UserRole).toInt());
    // With rows holding 1, 2, 0, leaving out 1 gives 2, 0 and leaving out 2 gives 1, 0, both
    // unsorted; leaving out 0 gives 1, 2, so page 0 went to row 2. An unchanged order moves
    // nothing.
    for (std::size_t r = 0; r < order.size(); ++r) {
        if (order[r] == static_cast<int>(r)) continue;
        std::vector<int> others = order;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(r));
        if (!std::is_sorted(others.begin(), others.end())) continue;
        board_.movePageTo(order[r], static_cast<int>(r));
        break;
    }
    fill();
}
