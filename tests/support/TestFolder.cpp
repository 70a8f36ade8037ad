/*
 * Hands m_scope the TestFolder itself, which is still under construction then.
 */
#include "TestFolder.h"

TestFolder::TestFolder() : m_scope(*this) {}
