function a(){
  Wait(1)
  AddLayer(1, "gfb\\bg\\none", 0, 0, DRAW_NOPE);
  call b;
  goto nowhere;
}
function a(){
#label
#label
  Unknown();
  if($x){
}
