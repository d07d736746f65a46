// Emptying the entity pools: before and after games and waves, and between
// tutorial stages. Only alive flags change; no counter is touched.
#pragma once

// Enemies with their bullets, all player shots, launched shots, orbs, both
// particle pools, messages, spawnlings and asteroids. Rescuables stay flagged:
// the next wave's spawn overwrites them in order.
int ClearAllEntities();
// As ClearAllEntities, but the rescuables go and spawnlings and asteroids stay.
int ClearPlayfieldBetweenLessons();
