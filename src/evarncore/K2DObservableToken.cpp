#include "evarncore/K2DObservableToken.h"

#include <functional>

namespace ObjectFramework {

bool K2DObservableToken::operator<(const ObservableToken& other) const
{
    const auto* token = dynamic_cast<const K2DObservableToken*>(&other);
    if (!token)
        return std::less<const ObservableToken*>{}(this, &other);
    if (m_number == kPlaceholder && token->m_number == kPlaceholder && m_resourceID != token->m_resourceID)
        return m_resourceID < token->m_resourceID;
    return key() < token->key();
}

} // namespace ObjectFramework
