#pragma once
// The pieces that the text choice and the picture choice share.

namespace sce {

class CEngine;
class CInput;

// The task that closes an open choice: a plain task of the given length,
// blocking and skippable, that runs "EndSelect" and goes. It is added to the
// task list but started only by a choice's click. Returns its id.
int AddChoiceEndTask(CEngine& engine, int duration);

// The click of choice k (from 1) among the buttons firstId .. firstId + count - 1:
// assign k to the target (when there is one), disable the other buttons, the
// click sound, start the end task.
void AddChoiceClick(CInput& button, const char* target, int k, int firstId, int count, int endTask);

}  // namespace sce
