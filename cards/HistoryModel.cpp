/*
 * Holds the fetched lookups and carries out deletions in the order store, table, list. loadHistory
 * replaces the list only after a successful fetch. commitDelete wraps deleteHistoryRecord in one
 * table batch, so the row and the list element go together once the save succeeds.
 */
#include "cards/HistoryModel.h"

#include "app/RezOdevi.h"
#include "cards/CardMask.h"
#include "platform/core/Console.h"
#include "platform/core/store/ManagedObjectContext.h"

HistoryModel::TableUpdates::~TableUpdates() = default;

std::optional<HistoryModel::DisplayState> HistoryModel::loadHistory(platform::ManagedObjectContext* context)
{
    if (!context)
        return std::nullopt;
    auto fetched = context->fetch<RezOdevi>(platform::FetchRequest(RezOdevi::entityName));
    if (!fetched) {
        platform::Console::log(fetchFailedLine);
        return std::nullopt;
    }
    m_records = std::move(fetched.value());
    // A successful fetch of zero records still sets the list, so arrData is present while
    // hasRecords is false.
    return m_records->empty() ? DisplayState::Empty : DisplayState::List;
}

std::shared_ptr<RezOdevi> HistoryModel::recordAt(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return nullptr;
    return (*m_records)[static_cast<std::size_t>(row)];
}

HistoryModel::RowContent HistoryModel::rowContent(int row) const
{
    const auto record = recordAt(row);
    const std::string number = record ? record->cardnumber().value_or(std::string()) : std::string();
    return {number, CardMask::labelTextFor(number)};
}

std::string_view HistoryModel::editButtonImage(bool editing) const
{
    return editing && hasRecords() ? editingImage : normalImage;
}

bool HistoryModel::deleteHistoryRecord(int row, platform::ManagedObjectContext* context)
{
    const auto record = recordAt(row);
    if (!context || !record)
        return false;
    context->deleteObject(record);
    if (auto saved = context->save(); !saved) {
        platform::Console::log(saved.error().description());
        return false;
    }
    return true;
}

HistoryModel::Deletion HistoryModel::commitDelete(int row, platform::ManagedObjectContext* context, TableUpdates& table)
{
    Deletion outcome;
    table.beginUpdates();
    if (deleteHistoryRecord(row, context)) {
        table.deleteRow(row);
        // m_records is present and the row is in range here, because deleteHistoryRecord succeeds
        // only when recordAt found a record at that row.
        m_records->erase(m_records->begin() + row);
        outcome.deleted = true;
    }
    table.endUpdates();
    // becameEmpty stays false after a failed deletion, even if the list was already empty.
    outcome.becameEmpty = outcome.deleted && m_records->empty();
    return outcome;
}
