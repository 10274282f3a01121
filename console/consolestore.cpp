/*
 * Records enter the last block, with a new one opened when it is full, and leave from the first
 * block, which is released once all its records are dropped.
 */
#include "console/consolestore.h"

#include <utility>

void ConsoleStore::append(ConsoleRecord record)
{
    if (blocks.empty() || tailFill == ConsoleBlock::kLines) {
        blocks.push_back(std::make_shared<ConsoleBlock>());
        tailFill = 0;
    }
    blocks.back()->lines[tailFill++] = std::move(record);
    ++count;
}

void ConsoleStore::dropOldest()
{
    if (count == 0)
        return;
    --count;
    // When count reaches zero the partly filled block goes too, so the next append starts a fresh
    // block.
    if (++head == ConsoleBlock::kLines || count == 0) {
        // The block goes with its last record (a snapshot may still hold it).
        blocks.pop_front();
        head = 0;
        if (blocks.empty())
            tailFill = 0;
    }
}

void ConsoleStore::clear()
{
    blocks.clear();
    head = 0;
    tailFill = 0;
    count = 0;
}

ConsoleSnapshot ConsoleStore::snapshot() const
{
    ConsoleSnapshot s;
    s.blocks.assign(blocks.begin(), blocks.end());
    s.head = head;
    s.count = count;
    return s;
}
