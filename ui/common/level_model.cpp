#include "ui/common/level_model.h"

#include "ui/common/qt_text.h"

namespace nuvaro {

LevelModel::LevelModel(std::optional<Field> column, QObject* parent)
    : QAbstractListModel(parent), m_column(column), m_rows(std::make_shared<LevelRows>()) {}

void LevelModel::SetRows(std::shared_ptr<const LevelRows> rows) {
    beginResetModel();
    m_rows = rows ? std::move(rows) : std::make_shared<LevelRows>();
    endResetModel();
}

int LevelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows->size());
}

QVariant LevelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const auto row = static_cast<std::size_t>(index.row());
    return ToQString(m_column ? m_rows->Text(row, *m_column) : m_rows->Row(row));
}

bool LevelModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row != 0 || count != rowCount()) return false;
    SetRows(nullptr);
    return true;
}

}  // namespace nuvaro
