/*
 * Feeds views from a shared, read-only block of level rows, making text only when a role asks for
 * it. A change of level is a model reset, done whole by SetRows or opened by ReleaseRows and
 * closed by the next SetRows. The flag m_released remembers the open half, so begin and end stay
 * paired.
 */
#include "ui/common/level_model.h"

#include "ui/common/qt_text.h"

namespace nuvaro {

LevelModel::LevelModel(std::optional<Field> column, QObject* parent)
    : QAbstractListModel(parent), m_column(column), m_rows(std::make_shared<LevelRows>()) {}

void LevelModel::SetRows(std::shared_ptr<const LevelRows> rows) {
    if (!m_released) beginResetModel();
    m_released = false;
    // Null becomes an empty block, so m_rows can be read everywhere without a check.
    m_rows = rows ? std::move(rows) : std::make_shared<LevelRows>();
    endResetModel();
}

// A second call in a row opens no second reset. Until SetRows comes, rowCount is 0.
void LevelModel::ReleaseRows() {
    if (!m_released) beginResetModel();
    m_released = true;
    m_rows = std::make_shared<LevelRows>();
}

QModelIndex LevelModel::index(int row, int column, const QModelIndex& parent) const {
    const bool inside = row >= 0 && column == 0 && !parent.isValid() &&
                        static_cast<std::size_t>(row) < m_rows->size();
    return inside ? createIndex(row, column) : QModelIndex();
}

int LevelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows->size());
}

QVariant LevelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The row is not checked again against m_rows; index() has already kept it inside the block.
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return ToQString(m_column ? m_rows->Text(row, *m_column) : m_rows->Row(row));
        case Qt::AccessibleTextRole: {
            // A screen reader says each field with its column's caption.
            if (m_column) return ToQString(m_rows->Text(row, *m_column));
            QStringList spoken;
            for (const Field column : kListColumns) {
                spoken << ToQString(NameOf(column)) + QLatin1Char(' ') +
                              ToQString(m_rows->Text(row, column));
            }
            return spoken.join(QStringLiteral("، "));
        }
        case Qt::TextAlignmentRole:
            // The numbers of a pick list stand at its right edge, as in its edit field.
            if (m_column)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            return {};
        default:
            return {};
    }
}

bool LevelModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row != 0 || count != rowCount()) return false;
    // Only this model's share of the block is dropped; other models keep theirs.
    SetRows(nullptr);
    return true;
}

}  // namespace nuvaro
