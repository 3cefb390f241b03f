// あさやけの庭 - タイトル
// Statements before the first function are the game's initial globals:
// what the player chose on the way, read by the later scenes.
$club = 0;
$walk = 0;
$place = 0;

// Called at the start of every run and after each return to the title:
// the title music and the title page (its buttons start the game, open the
// load page, the configuration, the extras, or quit). Once a heroine's
// route has been finished (her first clear flag, set by her ending), the
// second title stands in for it: her button plays her route again, another
// starts the story (Main), and the extras, load, configuration and quit
// are offered there.
Title(){
  PlayBgm(./ogg/bgm/M_01.ogg, 1000);
  if($aoi_clear_1 + $hin_clear_1 + $mio_clear_1 + $rin_clear_1 + $sak_clear_1 + $yui_clear_1 > 0){
    SetSecondButton();
  }
  else{
    SetPage(1, 0);
  }
}

// The title page's first button ($sys_startfunction).
Start(){
  call(Main);
}

// The story from its beginning.
Main(){
  $club = 0;
  $walk = 0;
  $place = 0;
  call(scene_co01);
  call(scene_co02);
  call(Walk);
  call(scene_co03);
  call(Sunday);
  call(Route);
  call(Ending);
}

// The end of every scene function: a scene replayed from the recollection
// page ($call_system 1) ends with the question that leads back to that page
// (asked again on No, since the scene has nothing more to show); in the
// story it does nothing.
ReplayEnd(){
  while($call_system == 1){
    IsEndKaisou(0);
  }
}

// The epilogue and the closing movie, after every heroine's ending.
Ending(){
  call(Dawn);
  // The closing movie (a click ends it), then back to the title.
  ShowText(0, 1);
  StopBgm(1000);
  Movie(./mov/ending.mpg, 1);
  SetSysParam($clear_once, 1);
  ShowText(0, 1);
  StopBgm(2000);
  Clear(./gfb/bg/black.gfb, DRAW_ALPHA, 2000);
  EndScript();
}

// The route of the heroine met on Sunday (routes.scb).
Route(){
  if($place == 1){
    call(scene_ao01);
  }
  if($place == 2){
    call(scene_hi01);
  }
  if($place == 3){
    call(scene_mi01);
  }
  if($place == 4){
    call(scene_ri01);
  }
  if($place == 5){
    call(scene_sa01);
  }
  if($place == 6){
    call(scene_yu01);
  }
}
