// ‚ ‚³‚â‚¯‚Ì’ë - ƒ^ƒCƒgƒ‹
// Statements before the first function are the game's initial globals.
$demo_turn = 0;

// Called at the start of every game. It never returns: after the opening it
// waits on the title card, and each click there plays the next short scene.
Title(){
  call(Opening);
  call(TitleCard);
  while(1){
    // An hour at most; a click ends the wait at once.
    Wait(3600000, 1);
    if($demo_turn == 0){
      $demo_turn = 1;
      call(SeaScene);
    }
    else{
      $demo_turn = 0;
      call(NightScene);
    }
    call(TitleCard);
  }
}

// –é–¾‚¯: the two characters meet at dawn.
Opening(){
  PlayBgm(./ogg/bgm/theme.ogg, 1500);
  // From the black of the reset to the dawn sky.
  Clear(./gfb/bg/dawn.gfb, DRAW_ALPHA, 1000);
  // Aoi shows through the iris rule, from the middle of the screen outwards.
  Draw(1, ./gfb/chara/wm_aoi.gef, 60, 100, 0, 0, 0, DRAW_MASK, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1000);
  // Ren stands beyond the right edge and walks in.
  Draw(2, ./gfb/chara/wm_ren.gfb, 800, 100, 0, 0, 0, DRAW_MASK, DRAW_NORMAL, 0);
  LayerAction(2, ACT_MOVE, 440, 100, 800, 1);
  PlaySound(8, ./ogg/se/chime.ogg, 0, 0);
  LayerAction(1, ACT_DOKI);
  Wait(500);
  Flash(400, 0xFFFFFF);
  Shake(1, 2);
  // Ren steps closer: the next larger picture.
  LayerAction(2, ACT_ZOOM);
  Wait(1200, 1);
}

// The title card with the two small pictures; the caller waits on it.
TitleCard(){
  // The card comes into focus out of a coarse mosaic.
  Clear(./gfb/bg/title.gfb, DRAW_MOZAIKU, 800);
  Draw(1, ./gfb/chara/ws_aoi.gef, 40, 300, 0, 0, 0, DRAW_MASK, 2, ./gfb/chara/ws_ren.gfb, 508, 300, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
}
