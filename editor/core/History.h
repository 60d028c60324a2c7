#pragma once
// Undo and redo: a ring of eleven snapshots of the list order. Records never
// change, so a list order is the whole state of the data; undo and redo put
// an earlier or later order back and show the list from it. The
// slot after the newest step always has an empty label, so at most ten steps
// can be undone.

#include "RecordStore.h"

#include <QString>

namespace editor {

// Step kinds; their labels are the captions' texts.
enum StepKind { StepNew = 0, StepAdd = 1, StepRewrite = 2, StepDelete = 3, StepMove = 4, StepOpen = 5 };
QString HistLabelOf(int kind);

// Records a step after it has changed the list. 新規 takes no snapshot: it
// relabels the current slot and ends the redo chain.
void HSmsKM(RecordStore &s, int kind);

// Puts the snapshot of slot HistPos back into ListMap and ListCount.
void HSmsJikkou(RecordStore &s);

// Index 0 undoes (戻す), index 1 redoes (進む); a move past the end of the
// chain is refused and the current snapshot is shown again.
void modosusumu_Click(RecordStore &s, int index);

// The menu item of index 0 (戻す) or 1 (進む): its caption and whether it can
// be used.
QString modosusumuCaption(const RecordStore &s, int index);
bool modosusumuEnabled(const RecordStore &s, int index);

} // namespace editor
