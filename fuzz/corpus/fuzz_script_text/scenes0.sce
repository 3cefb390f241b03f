// èÍñ  - the short scenes the title card leads to. Shipped compiled.

// äC: by the sea in daylight.
SeaScene(){
  PlaySound(9, ./ogg/se/click.ogg, 0, 0);
  Clear(./gfb/bg/sea.gfb, ./gfb/rule/blinds.gfb, DRAW_UTRANS, 900);
  Draw(1, ./gfb/chara/wm_aoi.gef, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Wait(1500, 1);
  // A nod: the whole picture dips and comes back.
  LayerAction(1, ACT_KOKU);
  LayerAction(1, ACT_MOVE, 60, 100, 600, 1);
  Draw(2, ./gfb/chara/wm_ren.gfb, 440, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Wait(2500, 1);
  // The glare of the sun: everything brightens to white.
  Clear(./gfb/bg/white.gfb, DRAW_ALPHA, 800);
}

// ñÈ: a starry night with its own music.
NightScene(){
  PlaySound(9, ./ogg/se/click.ogg, 0, 0);
  // Dusk: the title fades to black, and the night rises out of it with a
  // twinkling star (four frames, 180 ms each) and Ren.
  StopBgm(700);
  Clear(./gfb/bg/black.gfb, DRAW_ALPHA, 700);
  PlayBgm(./ogg/bgm/night.ogg, 1500);
  Draw(0, ./gfb/bg/night.gfb, 0, 0, 0, 0, 0, DRAW_NORMAL, 7, ./gfb/anim/star, 560, 60, 0, 0, 4:180, DRAW_ANIME, 2, ./gfb/chara/wm_ren.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_SUB, 1200);
  Wait(2000, 1);
  // The night blurs behind him and clears again.
  LayerAction(0, ACT_BLUR, 8, 500, 1, 1);
  // The blur stays the layer's way of drawing (a whole-screen pass) until it is given a plain one.
  LayerAction(0, ACT_NORMAL);
  // He remembers the morning: the dawn comes back behind him in grey, and goes.
  Draw(1, ./gfb/bg/dawn.gfb, 0, 0, 0, 0, 0, DRAW_MONOCHRO, DRAW_ALPHA, 800);
  Wait(1500, 1);
  Del(1, DRAW_ALPHA, 800);
  // He steps back: the next smaller picture.
  LayerAction(2, ACT_ZOOMR);
  Wait(1500, 1);
  // The night music fades with him; the title theme comes back.
  StopBgm(800);
  Del(2, ./gfb/rule/iris.gfb, DRAW_UTRANS, 800);
  PlayBgm(./ogg/bgm/theme.ogg, 1500);
}

// The story from the start, for the title page's first button.
Start(){
  call(SeaScene);
  call(NightScene);
}
