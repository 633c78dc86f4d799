#include "evarncore/K2DObservableToken.h"

#include <functional>
#include <typeinfo>

namespace ObjectFramework {

bool K2DObservableToken::operator<(const ObservableToken& other) const
{
    // The class is final, so comparing types finds the same tokens as a dynamic cast, at a fraction of the cost of one.
    if (typeid(other) != typeid(K2DObservableToken))
        return std::less<const ObservableToken*>{}(this, &other);
    const auto* token = static_cast<const K2DObservableToken*>(&other);
    if (m_number == kPlaceholder && token->m_number == kPlaceholder && m_resourceID != token->m_resourceID)
        return m_resourceID < token->m_resourceID;
    return key() < token->key();
}

} // namespace ObjectFramework
