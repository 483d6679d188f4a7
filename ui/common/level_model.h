#pragma once

#include <QAbstractListModel>
#include <memory>
#include <optional>

#include "scale/field.h"
#include "scale/queries.h"

namespace nuvaro {

/// @brief The rows of one level for the level list (whole rows) or for a pick list (one
/// column). The texts stay in the query's block and become QStrings only when a view shows
/// them, so a level of a million rows costs no million items.
class LevelModel final : public QAbstractListModel {
  public:
    /// Shows `column` of each row, or the whole row where none is given.
    explicit LevelModel(std::optional<Field> column, QObject* parent = nullptr);

    /// Puts the rows of another level in the place of these; several models may share them.
    void SetRows(std::shared_ptr<const LevelRows> rows);
    /// Lets go of the rows before the next level is read, so that two levels are never held
    /// at once. The views hear of the change once, when SetRows brings the next level, which
    /// must come before any event is handled.
    void ReleaseRows();

    /// As QAbstractListModel's, without asking the model's own row and column counts through
    /// two virtual calls: a view laying out a level asks for each of its rows twice.
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// A combo box empties its list this way; only the removal of every row is done.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

  private:
    std::optional<Field> m_column;
    std::shared_ptr<const LevelRows> m_rows;
    bool m_released = false;  // a reset begun by ReleaseRows, ended by SetRows
};

}  // namespace nuvaro
