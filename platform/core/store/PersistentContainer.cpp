#include "platform/core/store/PersistentContainer.h"

#include "platform/core/Bundle.h"
#include "platform/core/DataFolder.h"
#include "platform/core/store/SqliteStore.h"

#include <utility>

namespace platform {

PersistentContainer::PersistentContainer(std::string name) : PersistentContainer(name, nullptr)
{
    auto path = Bundle::main().pathForResource(m_name, modelResourceType);
    if (!path) {
        m_modelError = StoreError(StoreError::Code::ModelInvalid, "The data model was not found among the resources.",
                                  {{"name", m_name}, {"resources", Bundle::main().resourcePath().string()}});
        return;
    }
    auto model = ManagedObjectModel::loadFromFile(*path);
    if (!model) {
        m_modelError = model.error();
        return;
    }
    m_model = std::move(model.value());
    m_viewContext = std::make_unique<ManagedObjectContext>(m_model);
}

PersistentContainer::PersistentContainer(std::string name, std::shared_ptr<const ManagedObjectModel> model)
    : m_name(std::move(name)), m_model(std::move(model)), m_description(defaultDirectoryURL() / (m_name + ".sqlite")),
      m_viewContext(std::make_unique<ManagedObjectContext>(m_model))
{
}

PersistentContainer::~PersistentContainer()
{
    // The context's objects go before the store they came from.
    m_viewContext.reset();
}

std::filesystem::path PersistentContainer::defaultDirectoryURL()
{
    return userDataFolder();
}

void PersistentContainer::loadPersistentStores(const LoadCompletion& completion)
{
    std::optional<StoreError> failure;
    if (!m_store) {
        if (m_modelError) {
            failure = m_modelError;
        } else if (!m_model) {
            failure =
                StoreError(StoreError::Code::ModelInvalid, "The container has no data model.", {{"name", m_name}});
        } else {
            auto store = SqliteStore::open(m_description, m_model);
            if (store) {
                m_store = std::move(store.value());
                m_viewContext->setPersistentStore(m_store);
            } else {
                failure = store.error();
            }
        }
    }
    if (completion)
        completion(m_description, failure);
}

} // namespace platform
